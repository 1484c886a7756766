// What the browser test (tests/web/browser.test.mjs) and the web benchmark (bench/web_first_frame.mjs)
// share: the server, a proxy in front of it that counts the bytes crossing it, Debian's Chromium
// driven by playwright-core, the game's state read through app/web_main.cpp's exports, and what
// the loop runs on the idle menu.
import { spawn, execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { createServer, connect } from "node:net";
import { join, resolve } from "node:path";

export const ROOT = resolve(new URL("../..", import.meta.url).pathname);
export const SITE = resolve(process.env.VC_WEB_SITE || join(ROOT, "build/web/site"));
const PLAYWRIGHT_DIR = resolve(process.env.VC_PLAYWRIGHT_DIR || join(ROOT, "build/web-test"));
export const { chromium } = createRequire(join(PLAYWRIGHT_DIR, "package.json"))("playwright-core");

// A phone held upright: 390 x 844 CSS pixels at three times the density, with touch.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

export function chromiumPath() {
  if (process.env.VC_CHROMIUM) return process.env.VC_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set VC_CHROMIUM)");
}

export const CHROMIUM_ARGS = [
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-quic",
  "--no-first-run",
  ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
];

// A browser with its own profile folder (its caches, service workers and stores).
export function launch(profile, options = {}, extraArgs = []) {
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    ...PHONE,
    ...options,
    args: [...CHROMIUM_ARGS, ...extraArgs],
  });
}

// webpage/serve.mjs on a free port; resolves to { child, origin }.
export function startServer(site = SITE) {
  return new Promise((ok, fail) => {
    const child = spawn(process.execPath, [join(ROOT, "webpage/serve.mjs"), site, "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    child.on("error", fail);
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (text) => {
      const m = /serving http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) ok({ child, port: Number(m[1]) });
    });
    child.on("exit", (code) => fail(new Error(`the server stopped (${code})`)));
  });
}

// A TCP proxy on 127.0.0.1 in front of the server: the browser's only way to it, so the bytes it
// passes towards the browser are the bytes the page had over the network. Closing it makes the
// site unreachable, as when the phone is offline; listening again (on the same port, so the
// page's origin stays the same) brings it back.
export class CountingProxy {
  constructor(backendPort) {
    this.backendPort = backendPort;
    this.chunks = []; // [Date.now(), bytes] towards the browser
    this.sockets = new Set();
    this.port = 0;
    this.server = null;
  }

  listen(port = this.port) {
    this.server = createServer((client) => {
      const backend = connect(this.backendPort, "127.0.0.1");
      this.sockets.add(client).add(backend);
      const drop = (s) => () => this.sockets.delete(s);
      client.on("close", drop(client));
      backend.on("close", drop(backend));
      backend.on("data", (buf) => this.chunks.push([Date.now(), buf.length]));
      client.on("error", () => backend.destroy());
      backend.on("error", () => client.destroy());
      client.pipe(backend);
      backend.pipe(client);
    });
    return new Promise((ok, fail) => {
      this.server.once("error", fail);
      this.server.listen(port, "127.0.0.1", () => {
        this.port = this.server.address().port;
        ok(this);
      });
    });
  }

  // Sends the connections from now on to another server (a new build of the site), as a site
  // does when it is updated; the open ones are cut.
  switchTo(backendPort) {
    this.backendPort = backendPort;
    for (const s of this.sockets) s.destroy();
    this.sockets.clear();
  }

  get origin() {
    return `http://127.0.0.1:${this.port}`;
  }

  close() {
    for (const s of this.sockets) s.destroy();
    this.sockets.clear();
    return new Promise((ok) => (this.server ? this.server.close(() => ok()) : ok()));
  }

  // Bytes passed towards the browser from `from` up to `to` (Date.now() times).
  bytes(from = 0, to = Infinity) {
    let n = 0;
    for (const [t, b] of this.chunks) if (t >= from && t <= to) n += b;
    return n;
  }
}

// A finger put down at `from`, moved to `to` in `steps` even steps and lifted, as the browser's
// touch events (a swipe on the game's board, a stroke on the editor's).
export async function touchDrag(context, page, from, to, steps = 6) {
  const cdp = await context.newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// The game's state, or null while the page is not (or no longer) running the game.
export async function state(page) {
  return page
    .evaluate(() =>
      window.Module && Module.calledRun && Module._vc_state
        ? JSON.parse(Module.UTF8ToString(Module._vc_state()))
        : null
    )
    .catch(() => null);
}

// Polls the game's state until `ok` holds; throws with the last state seen.
export async function waitForState(page, what, ok, limit) {
  const end = Date.now() + limit;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && ok(last)) return last;
    await page.waitForTimeout(40);
  }
  throw new Error(`waited in vain for ${what}; the game's state: ${JSON.stringify(last)}`);
}

// The first frame's time on the machine's clock (Date.now()), from the page's own clock.
export function firstFrameEpoch(page, s) {
  return page.evaluate((ms) => performance.timeOrigin + ms, s.first_frame_ms);
}

// The loop on the idle menu: once the background files are in and the loop sleeps, what it runs in
// `ms` milliseconds. animationFrames counts the page's requestAnimationFrame callbacks (whoever
// asked for them); frames and wakeups are the loop's own counts (app/web_main.cpp): its animation
// frames and its runs outside one (an alarm, a wake-up).
export async function idleLoop(page, ms, limit = 60000) {
  await page.evaluate(() => Module.vc.workerChecked);
  await waitForState(page, "the loop to fall asleep", (s) => s.loop.idle, limit);
  return page.evaluate(async (ms) => {
    const loop = () => JSON.parse(Module.UTF8ToString(Module._vc_state())).loop;
    const ask = window.requestAnimationFrame;
    let animationFrames = 0;
    window.requestAnimationFrame = (callback) =>
      ask.call(window, (t) => {
        animationFrames++;
        callback(t);
      });
    const before = loop();
    const started = performance.now();
    await new Promise((done) => setTimeout(done, ms));
    const after = loop();
    const seconds = (performance.now() - started) / 1000;
    window.requestAnimationFrame = ask;
    return {
      seconds,
      animationFrames,
      frames: after.frames - before.frames,
      wakeups: after.wakeups - before.wakeups,
      idle: after.idle,
    };
  }, ms);
}
