// The web build in headless Chromium: the menu drawn, the layout following the window, the music
// held until the first press, a game started from the Play button, steered by keys and by a
// swipe, and a record (its name partly pasted) that survives a reload of the page.
//
//   VC_WEB_SITE=build/web/site node --test tests/web/browser.test.mjs
//
// playwright-core comes from VC_PLAYWRIGHT_DIR (tests/web/run.sh installs it there); Chromium is
// the one on PATH, or VC_CHROMIUM. The game's state is read through the functions app/web_main.cpp
// exports (vc_state, vc_widget_rect, vc_test_place_fruit_ahead).
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, it } from "node:test";

const ROOT = resolve(new URL("../..", import.meta.url).pathname);
const SITE = resolve(process.env.VC_WEB_SITE || join(ROOT, "build/web/site"));
const PLAYWRIGHT_DIR = resolve(process.env.VC_PLAYWRIGHT_DIR || join(ROOT, "build/web-test"));
const { chromium } = createRequire(join(PLAYWRIGHT_DIR, "package.json"))("playwright-core");

function chromiumPath() {
  if (process.env.VC_CHROMIUM) return process.env.VC_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set VC_CHROMIUM)");
}

// A phone held upright: 405 x 720 CSS pixels at twice the density.
const VIEWPORT = { width: 405, height: 720 };
const DPR = 2;
// Bounds on waiting for what must happen, generous for a busy machine (nothing here is timed).
const WAIT_MS = 30000;
const LOAD_MS = 90000;

let server, origin, profile, context, page;

function startServer() {
  return new Promise((ok, fail) => {
    const child = spawn(process.execPath, [join(ROOT, "webpage/serve.mjs"), SITE, "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    child.on("error", fail);
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (text) => {
      const m = /serving (http:\/\/127\.0\.0\.1:\d+)\//.exec(text);
      if (m) ok({ child, origin: m[1] });
    });
    child.on("exit", (code) => fail(new Error(`the server stopped (${code})`)));
  });
}

// The game's state, or null while the page is not (or no longer) running the game.
async function state() {
  return page
    .evaluate(() =>
      window.Module && Module.calledRun ? JSON.parse(Module.UTF8ToString(Module._vc_state())) : null
    )
    .catch(() => null);
}

// Polls the game's state until `ok` holds; fails with the last state seen.
async function waitForState(what, ok, limit = WAIT_MS) {
  const end = Date.now() + limit;
  let last = null;
  while (Date.now() < end) {
    last = await state();
    if (last && ok(last)) return last;
    await page.waitForTimeout(40);
  }
  assert.fail(`waited in vain for ${what}; the game's state: ${JSON.stringify(last)}`);
}

async function widgetRect(id) {
  const r = await page.evaluate(
    (wid) => JSON.parse(Module.UTF8ToString(Module.ccall("vc_widget_rect", "number", ["string"], [wid]))),
    id
  );
  assert.ok(r.css, `the widget ${id} is not shown`);
  const [x, y, w, h] = r.css;
  return { x, y, w, h, cx: x + w / 2, cy: y + h / 2 };
}

async function openGame(load = () => page.goto(origin + "/", { waitUntil: "commit", timeout: LOAD_MS })) {
  await load();
  return waitForState("the first frame", (s) => s.presented > 0, LOAD_MS);
}

// Statistics of a screenshot, computed by the browser's own PNG decoder.
async function screenshotStats(region) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(
    async ({ png, region, dpr }) => {
      const img = new Image();
      img.src = "data:image/png;base64," + png;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const all = g.getImageData(0, 0, img.width, img.height).data;
      const bg = [all[0], all[1], all[2]];
      let differing = 0;
      const colours = new Set();
      for (let i = 0; i < all.length; i += 4) {
        if (Math.abs(all[i] - bg[0]) + Math.abs(all[i + 1] - bg[1]) + Math.abs(all[i + 2] - bg[2]) > 24) differing++;
        colours.add(((all[i] >> 4) << 8) | ((all[i + 1] >> 4) << 4) | (all[i + 2] >> 4));
      }
      let light = 0;
      if (region) {
        const [x, y, w, h] = region.map((v) => Math.round(v * dpr));
        const d = g.getImageData(x, y, w, h).data;
        for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] > 200 && d[i + 2] > 200) light++;
      }
      return { differing: differing / (all.length / 4), colours: colours.size, light };
    },
    { png, region, dpr: DPR }
  );
}

async function swipe(from, to) {
  const cdp = await context.newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= 6; i++) {
    const p = { x: from.x + ((to.x - from.x) * i) / 6, y: from.y + ((to.y - from.y) * i) / 6 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

describe("the game in a web browser", () => {
  before(async () => {
    ({ child: server, origin } = await startServer());
    profile = mkdtempSync(join(tmpdir(), "vc-chromium-"));
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(),
      headless: true,
      viewport: VIEWPORT,
      deviceScaleFactor: DPR,
      hasTouch: true,
      isMobile: false,
      args: [
        "--disable-gpu",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-quic",
        "--no-first-run",
        ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
      ],
    });
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
    page = context.pages()[0] || (await context.newPage());
    page.on("pageerror", (e) => console.error("page error:", e.message));
  });

  after(async () => {
    await context?.close();
    server?.kill();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });

  it("draws the menu, in the portrait layout, with our fonts", async () => {
    const s = await openGame();
    assert.equal(s.screen, "MENU");
    assert.equal(s.layout, "PORTRAIT");
    assert.match(s.fonts.standard, /^\/fonts\/NotoSansCJK-SC-subset\.otf$/);
    assert.match(s.fonts.japanese, /^\/fonts\/NotoSansCJK-JP-subset\.otf$/);
    const play = await widgetRect("menu_play");
    const shot = await screenshotStats([play.x, play.y, play.w, play.h]);
    assert.ok(shot.differing > 0.05, `the page is nearly blank: ${JSON.stringify(shot)}`);
    assert.ok(shot.colours > 20, `the page has too few colours: ${JSON.stringify(shot)}`);
    assert.ok(shot.light > 50, `the Play button shows no text: ${JSON.stringify(shot)}`);
    const t = await page.evaluate(() => ({
      transferred: performance
        .getEntriesByType("resource")
        .filter((r) => /velvetcrawl\.(js|wasm|data)$/.test(r.name))
        .reduce((sum, r) => sum + r.transferSize, 0),
    }));
    console.log(`first frame at ${Math.round(s.first_frame_ms)} ms; ${t.transferred} bytes transferred`);
  });

  it("follows the browser window: a wide window lays out for the desktop, a tall one upright", async () => {
    await page.setViewportSize({ width: 1280, height: 720 });
    const wide = await waitForState("the desktop layout", (st) => st.layout === "DESKTOP");
    // One uniform scale: the layout is as high as the window allows, and wider than 720.
    assert.ok(Math.abs(wide.layout_size[1] - 1280) < 1e-6 && wide.layout_size[0] > 720, JSON.stringify(wide));
    await page.setViewportSize(VIEWPORT);
    const tall = await waitForState("the portrait layout", (st) => st.layout === "PORTRAIT");
    assert.ok(Math.abs(tall.layout_size[0] - 720) < 1e-6, JSON.stringify(tall));
  });

  it("holds the music back until the first press, then plays the menu music", async () => {
    const s = await state();
    assert.equal(s.sound_device, true, "no sound device opened");
    assert.equal(s.music.menu.track, true, "the menu music did not load");
    assert.equal(s.audio_unlocked, false);
    assert.equal(s.music.menu.device, false, "music plays before any press");
    await page.keyboard.press("ArrowDown");
    const after = await waitForState("the menu music", (st) => st.music.menu.device);
    assert.equal(after.audio_unlocked, true);
    assert.equal(after.screen, "MENU");
  });

  it("starts a game from the Play button; the snake moves and turns by key and by swipe", async () => {
    const play = await widgetRect("menu_play");
    await page.mouse.click(play.cx, play.cy);
    const start = await waitForState("a game", (st) => st.screen === "PLAYING" && st.head);
    assert.deepEqual(start.direction, [1, 0]);
    const moved = await waitForState("the snake to move", (st) => st.head && st.head[0] > start.head[0]);
    assert.equal(moved.head[1], start.head[1]);
    assert.equal(moved.music.game.device, true, "the game music does not play");
    assert.equal(moved.music.menu.device, false, "the menu music plays on in the game");

    await page.keyboard.press("ArrowDown");
    await waitForState("the turn down", (st) => st.direction[1] === 1);
    await waitForState("the snake to go down", (st) => st.head && st.head[1] > start.head[1]);

    const c = { x: VIEWPORT.width / 2, y: VIEWPORT.height / 2 };
    await swipe(c, { x: c.x + 120, y: c.y });
    const right = await waitForState("the turn right by swipe", (st) => st.direction[0] === 1);
    assert.equal(right.game_over, false);
  });

  it("keeps a record across a reload of the page", async () => {
    const placed = await page.evaluate(() => Module._vc_test_place_fruit_ahead(1));
    assert.equal(placed, 1, "no room for a fruit ahead of the snake");
    const scored = await waitForState("the fruit eaten", (st) => st.score > 0);
    const prompt = await waitForState("the record prompt", (st) => st.game_over && st.name_prompt);
    assert.equal(prompt.score, scored.score);
    // Typed, then the end of it pasted from the clipboard with Ctrl+V.
    await page.keyboard.type("We");
    await page.evaluate(() => navigator.clipboard.writeText("bby"));
    await page.keyboard.press("Control+V");
    await page.keyboard.press("Enter");
    const saved = await waitForState(
      "the record saved to the browser's store",
      (st) => !st.name_prompt && st.scores.some((e) => e.name === "Webby") && !st.saving
    );
    const entry = saved.scores.find((e) => e.name === "Webby");
    assert.equal(entry.score, scored.score);

    const reloaded = await openGame(() => page.reload({ waitUntil: "commit", timeout: LOAD_MS }));
    assert.equal(reloaded.screen, "MENU");
    assert.deepEqual(
      reloaded.scores.find((e) => e.name === "Webby"),
      entry,
      `the record is gone after the reload: ${JSON.stringify(reloaded.scores)}`
    );
  });
});
