#!/usr/bin/env node
// The web benchmark: how soon, and after how many bytes, a phone's first visit shows the menu, and
// what a second visit costs, each beside its reference measured in the same run.
//
//   bench/web_first_frame.mjs [--runs N] [--results FILE] [--no-build]
//
// It builds the web version (./web build) and the reference (bench/web_bare.cpp: the plainest
// page of ours that opens SDL2's renderer in the canvas, opens the same face and presents one line
// of text), serves both with webpage/serve.mjs behind a counting proxy, and loads each N times
// (5 unless given), in turn, in headless Chromium as a phone (390 x 844 at 3x, touch), every load
// cold: a new profile, so no cache and no service worker. Two conditions, through Chromium's
// DevTools protocol:
//   - local: the server on this machine, the CPU slowed 4x (Emulation.setCPUThrottlingRate);
//   - slow:  also a slow mobile connection, 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency
//            (Network.emulateNetworkConditions).
// Figures (medians): the time from the start of the navigation to the first menu frame (the page's
// performance.now() when the game presented it; the reference's own first frame), the bytes that
// crossed the proxy towards the browser before it, and, after a local cold load has finished its
// background work, the bytes of a second visit (a new tab, the service worker in place) up to its
// own first frame, the files it fetches after it and its look for a new build; and, before that
// second visit, once the background files are in and the loop sleeps, the page's animation frames
// (its requestAnimationFrame callbacks) and the loop's wake-ups in 3 s of the idle menu.
//
// Goals: first menu frame under 1.0 s local and under 6 s slow; at most 1,000,000 bytes before it;
// a second visit under 50,000 bytes; the idle menu at 0 frames and 0 wake-ups per second. The exit code is 0 when every figure was measured, met or
// not (the table says which); 1 when one could not be measured, 2 when the build failed.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import { join } from "node:path";

import { CountingProxy, ROOT, SITE, idleLoop, launch, startServer, state, waitForState } from "../tests/web/lib.mjs";

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const RUNS = Number(opt("--runs", "5"));
const RESULTS = opt("--results", "");
const BARE_SITE = join(ROOT, "build/web/bare-site");
const LOAD_MS = 120000;
const CPU_SLOWDOWN = 4;
const IDLE_MS = 3000;
const SLOW_NETWORK = {
  offline: false,
  latency: 150,
  downloadThroughput: (1.6e6 / 8) | 0,
  uploadThroughput: (750e3 / 8) | 0,
};

const log = (m) => process.stderr.write(`web_first_frame: ${m}\n`);

function build() {
  try {
    execFileSync(join(ROOT, "web"), ["build"], { stdio: ["ignore", "ignore", "inherit"] });
    execFileSync("cmake", ["--build", join(ROOT, "build/web"), "--target", "vc_web_bare"], {
      stdio: ["ignore", "ignore", "inherit"],
      env: { ...process.env, NODE_PATH: "/usr/share/nodejs" },
    });
  } catch (e) {
    log(`the build failed: ${e.message}`);
    process.exit(2);
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};

// One cold load in a new profile; the first frame's time on the page's clock and its bytes.
async function coldLoad(proxy, kind, slow, withSecondVisit) {
  const profile = mkdtempSync(join(tmpdir(), "vc-bench-"));
  const context = await launch(profile);
  try {
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: false });
    if (slow) await cdp.send("Network.emulateNetworkConditions", SLOW_NETWORK);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: CPU_SLOWDOWN });
    const started = Date.now();
    await page.goto(proxy.origin + "/", { waitUntil: "commit", timeout: LOAD_MS });
    let ms;
    if (kind === "game") {
      const s = await waitForState(page, "the first menu frame", (st) => st.presented > 0, LOAD_MS);
      ms = s.first_frame_ms;
    } else {
      await page.waitForFunction(() => window.vcBareFirstFrameMs > 0, null, { timeout: LOAD_MS, polling: 20 });
      ms = await page.evaluate(() => window.vcBareFirstFrameMs);
    }
    const epoch = await page.evaluate((t) => performance.timeOrigin + t, ms);
    const bytes = proxy.bytes(started, epoch);
    let second = null;
    let idle = null;
    if (withSecondVisit) {
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
      idle = await idleLoop(page, IDLE_MS, LOAD_MS);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const visit = await context.newPage();
      const from = Date.now();
      await visit.goto(proxy.origin + "/", { waitUntil: "commit", timeout: LOAD_MS });
      await waitForState(visit, "the second visit's first frame", (st) => st.presented > 0, LOAD_MS);
      await visit.evaluate(() => Module.vc.workerChecked);
      second = proxy.bytes(from);
      await visit.close();
    }
    await cdp.detach();
    return { ms, bytes, second, idle };
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  if (!args.includes("--no-build")) build();
  const game = await startServer(SITE);
  const bare = await startServer(BARE_SITE);
  const results = { game: { local: [], slow: [] }, bare: { local: [], slow: [] } };
  try {
    for (let run = 0; run < RUNS; run++) {
      for (const slow of [false, true]) {
        // The game and its reference in turn, each behind a new proxy (a new origin: nothing kept).
        for (const kind of run % 2 ? ["bare", "game"] : ["game", "bare"]) {
          const proxy = await new CountingProxy((kind === "game" ? game : bare).port).listen();
          try {
            const r = await coldLoad(proxy, kind, slow, kind === "game" && !slow);
            results[kind][slow ? "slow" : "local"].push(r);
            log(`run ${run + 1}/${RUNS} ${kind} ${slow ? "slow" : "local"}: ${Math.round(r.ms)} ms, ${r.bytes} bytes` +
              (r.second !== null ? `, second visit ${r.second} bytes` : "") +
              (r.idle ? `, idle ${r.idle.animationFrames} frames and ${r.idle.wakeups} wake-ups in ${r.idle.seconds.toFixed(1)} s` : ""));
          } finally {
            await proxy.close();
          }
        }
      }
    }
  } catch (e) {
    log(`a figure could not be measured: ${e.stack || e}`);
    process.exitCode = 1;
    return;
  } finally {
    game.child.kill();
    bare.child.kill();
  }

  const m = (kind, cond, key) => median(results[kind][cond].map((r) => r[key]));
  const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
  const n = (x) => Math.round(x).toLocaleString("en-US");
  const rows = [];
  const row = (figure, measured, reference, goal, met) =>
    rows.push(`| ${figure} | ${measured} | ${reference} | ${goal} | ${met ? "met" : "not met"} |`);
  const localMs = m("game", "local", "ms");
  const slowMs = m("game", "slow", "ms");
  const bytesLocal = m("game", "local", "bytes");
  const second = median(results.game.local.map((r) => r.second));
  row("First menu frame, first visit, local server, CPU slowed 4x", seconds(localMs),
    `bare page ${seconds(m("bare", "local", "ms"))}`, "under 1.0 s", localMs < 1000);
  row("First menu frame, first visit, 1.6 Mbit/s, 150 ms, CPU slowed 4x", seconds(slowMs),
    `bare page ${seconds(m("bare", "slow", "ms"))}`, "under 6 s", slowMs < 6000);
  row("Bytes over the network before the first menu frame (English)", n(bytesLocal),
    `bare page ${n(m("bare", "local", "bytes"))}`, "at most 1,000,000", bytesLocal <= 1e6);
  row("Bytes over the network of a second visit (to its first frame and its later files)", n(second), "—",
    "under 50,000", second < 50000);
  const idles = results.game.local.map((r) => r.idle);
  const perSecond = (key) => median(idles.map((i) => i[key] / i.seconds));
  const idleFrames = perSecond("animationFrames");
  const idleWakeups = perSecond("wakeups");
  row("The idle menu, its background files in, 3 s: animation frames and wake-ups of the loop per second",
    `${idleFrames.toFixed(1)} frames/s, ${idleWakeups.toFixed(1)} wake-ups/s`, "—",
    "0 frames and 0 wake-ups per second", idleFrames === 0 && idleWakeups === 0);
  const table = [
    `Measured on: ${cpus().length} processors (${cpus()[0]?.model.trim() || "?"}), load average ${loadavg()
      .map((x) => x.toFixed(1))
      .join(" ")} at the end; headless Chromium as a phone, ${RUNS} cold loads of each page per condition, in turn; medians.`,
    "",
    "| Figure | Measured | Reference (same run) | Goal | Result |",
    "|---|---|---|---|---|",
    ...rows,
  ].join("\n");
  console.log(table);
  if (RESULTS) writeFileSync(RESULTS, table + "\n");
}

await main();
