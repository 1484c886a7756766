// The web build in headless Chromium, as a phone held upright (390 x 844 at three times the
// density, with touch): the menu drawn within the first frame's byte budget, the layout following
// the window, the music held until the first press, a game started from the Play button, steered
// by keys and by a swipe, and a record (its name partly pasted) that survives a reload of the
// page; the installed app (its manifest, icons and a controlling service worker), a second visit
// that the caches answer, a reload with the server gone and a record saved then; the page's
// language and each language's glyphs; the safe area around a notch; the idle menu, which asks
// for no animation frame and no wake-up; and, in a browser of its own, the sound under the
// strictest rule (the audio context runs only when a touch ends).
//
//   VC_WEB_SITE=build/web/site node --test tests/web/browser.test.mjs
//
// playwright-core comes from VC_PLAYWRIGHT_DIR (tests/web/run.sh installs it there); Chromium is
// the one on PATH, or VC_CHROMIUM. The game's state is read through the functions app/web_main.cpp
// exports (vc_state, vc_widget_rect, vc_test_place_fruit_ahead, vc_test_missing_glyphs). Every
// byte the browser gets passes a counting proxy (tests/web/lib.mjs) in front of the server.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";

import {
  CountingProxy, PHONE, SITE, firstFrameEpoch, idleLoop, launch, startServer, state as stateOf,
  touchDrag, waitForState as waitForStateOf,
} from "./lib.mjs";

const VIEWPORT = PHONE.viewport;
const DPR = PHONE.deviceScaleFactor;
// Bounds on waiting for what must happen, generous for a busy machine (nothing here is timed).
const WAIT_MS = 30000;
const LOAD_MS = 90000;
// What the first frame of a first visit may need over the network, and a second visit in all.
const FIRST_FRAME_BYTES = 1000000;
const SECOND_VISIT_BYTES = 50000;

let server, proxy, origin, profile, context, page;

const state = () => stateOf(page);
const waitForState = (what, ok, limit = WAIT_MS) => waitForStateOf(page, what, ok, limit);

// Where a widget is shown, once the screen as it is now is drawn (a press lands where it shows).
async function widgetRect(id) {
  await waitForState("the widgets drawn", (st) => st.drawn);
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

// The files the page fetched so far whose address holds `part`.
function fetched(part) {
  return page.evaluate(
    (p) => performance.getEntriesByType("resource").filter((r) => r.name.includes(p)).length,
    part
  );
}

// A new game from the menu's Play button, a fruit eaten, the wall hit, and the record saved
// under `name` (typed, and `pasted` added from the clipboard with Ctrl+V when given).
async function makeRecord(name, pasted = "") {
  const play = await widgetRect("menu_play");
  await page.mouse.click(play.cx, play.cy);
  await waitForState("a game", (st) => st.screen === "PLAYING" && st.head && !st.game_over);
  const placed = await page.evaluate(() => Module._vc_test_place_fruit_ahead(1));
  assert.equal(placed, 1, "no room for a fruit ahead of the snake");
  await waitForState("the fruit eaten", (st) => st.score > 0);
  const prompt = await waitForState("the record prompt", (st) => st.game_over && st.name_prompt);
  await page.keyboard.type(name);
  if (pasted) {
    await page.evaluate((text) => navigator.clipboard.writeText(text), pasted);
    await page.keyboard.press("Control+V");
  }
  await page.keyboard.press("Enter");
  const full = name + pasted;
  const saved = await waitForState(
    "the record saved to the browser's store",
    (st) => !st.name_prompt && st.scores.some((e) => e.name === full) && !st.saving
  );
  const entry = saved.scores.find((e) => e.name === full);
  assert.equal(entry.score, prompt.score);
  return entry;
}

async function backToMenu() {
  const menu = await widgetRect("gameover_menu");
  await page.mouse.click(menu.cx, menu.cy);
  await waitForState("the menu", (st) => st.screen === "MENU");
}

// The characters of the current language's texts that its face lacks.
function missingGlyphs() {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._vc_test_missing_glyphs())));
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

const swipe = (from, to) => touchDrag(context, page, from, to);

let backendPort;
before(async () => {
  const started = await startServer();
  server = started.child;
  backendPort = started.port;
});
after(() => server?.kill());

describe("the game in a web browser", () => {
  before(async () => {
    proxy = await new CountingProxy(backendPort).listen();
    origin = proxy.origin;
    profile = mkdtempSync(join(tmpdir(), "vc-chromium-"));
    context = await launch(profile);
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
    page = context.pages()[0] || (await context.newPage());
    page.on("pageerror", (e) => console.error("page error:", e.message));
  });

  after(async () => {
    await context?.close();
    await proxy?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });

  it("draws the menu, in the portrait layout, from at most 1,000,000 bytes and the Latin face only", async () => {
    const started = Date.now();
    const s = await openGame();
    const firstFrameBytes = proxy.bytes(started, await firstFrameEpoch(page, s));
    assert.equal(s.screen, "MENU");
    assert.equal(s.layout, "PORTRAIT");
    assert.equal(s.locale, "en");
    // English draws with the small face; the Japanese and Chinese ones come only for their texts.
    assert.equal(s.fonts.standard, "/fonts/NotoSansCJK-Latin-subset.otf");
    assert.equal(await fetched("NotoSansCJK-JP"), 0, "the Japanese face came for an English menu");
    assert.equal(await fetched("NotoSansCJK-SC"), 0, "the Chinese face came for an English menu");
    const play = await widgetRect("menu_play");
    const shot = await screenshotStats([play.x, play.y, play.w, play.h]);
    assert.ok(shot.differing > 0.05, `the page is nearly blank: ${JSON.stringify(shot)}`);
    assert.ok(shot.colours > 20, `the page has too few colours: ${JSON.stringify(shot)}`);
    assert.ok(shot.light > 50, `the Play button shows no text: ${JSON.stringify(shot)}`);
    assert.ok(
      firstFrameBytes <= FIRST_FRAME_BYTES,
      `the first frame needed ${firstFrameBytes} bytes over the network (at most ${FIRST_FRAME_BYTES})`
    );
    console.log(`first frame at ${Math.round(s.first_frame_ms)} ms after ${firstFrameBytes} bytes over the network`);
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

  it("sleeps on the idle menu: no animation frame and no wake-up in 3 s, music playing, and a click wakes it", async () => {
    const idle = await idleLoop(page, 3000);
    assert.equal((await state()).music.menu.device, true, "the menu music does not play");
    assert.deepEqual(
      { animationFrames: idle.animationFrames, frames: idle.frames, wakeups: idle.wakeups },
      { animationFrames: 0, frames: 0, wakeups: 0 },
      `the idle menu ran in ${idle.seconds.toFixed(2)} s: ${JSON.stringify(idle)}`
    );
    // A click on About wakes the loop: it paints the about screen and falls asleep again there;
    // Back brings the menu.
    const before = await state();
    const about = await widgetRect("menu_about");
    await page.mouse.click(about.cx, about.cy);
    const shown = await waitForState("the about screen", (st) => st.screen === "ABOUT" && st.loop.idle);
    assert.ok(shown.presented > before.presented, "the about screen was not painted");
    const back = await widgetRect("btn_back");
    await page.mouse.click(back.cx, back.cy);
    await waitForState("the menu again", (st) => st.screen === "MENU" && st.loop.idle);
  });

  it("finds its way by keys: Tab shows the focus, Down and Enter open the scores, Escape comes back", async () => {
    // Tab reaches the game in the page, as the arrows, Enter and Escape do.
    for (const key of ["Tab", "ArrowDown", "ArrowDown", "Enter"]) await page.keyboard.press(key);
    await waitForState("the scores by keys", (st) => st.screen === "SCORES");
    await page.keyboard.press("Escape");
    await waitForState("the menu by Escape", (st) => st.screen === "MENU");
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

  it("installs as an app: a manifest with its icons, and a service worker that controls the page", async () => {
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], JSON.stringify(manifest.errors));
    const m = JSON.parse(manifest.data);
    assert.equal(m.display, "standalone");
    assert.equal(m.orientation, "portrait");
    assert.ok(m.name && m.short_name && m.start_url && m.theme_color && m.background_color, manifest.data);
    const installability = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installability.installabilityErrors, []);
    await cdp.detach();
    // Each icon is there, a PNG of the size it claims: 192 and 512 for any use, a maskable one.
    const icons = await page.evaluate(async (list) => {
      const out = [];
      for (const icon of list) {
        const response = await fetch(new URL(icon.src, document.baseURI));
        const bitmap = await createImageBitmap(await response.blob());
        out.push({ sizes: icon.sizes, purpose: icon.purpose || "any", got: `${bitmap.width}x${bitmap.height}` });
      }
      return out;
    }, m.icons);
    for (const icon of icons) assert.equal(icon.got, icon.sizes, JSON.stringify(icon));
    const has = (size, purpose) => icons.some((i) => i.sizes === size && i.purpose.split(" ").includes(purpose));
    assert.ok(has("192x192", "any") && has("512x512", "any") && has("512x512", "maskable"), JSON.stringify(icons));
    const page_ = await page.evaluate(() => ({
      favicon: !!document.querySelector('link[rel="icon"]'),
      appleTouchIcon: !!document.querySelector('link[rel="apple-touch-icon"]'),
      description: (document.querySelector('meta[name="description"]') || {}).content || "",
      canvasLabel: document.getElementById("canvas").getAttribute("aria-label") || "",
    }));
    assert.ok(page_.favicon && page_.appleTouchIcon, JSON.stringify(page_));
    assert.ok(page_.description.length > 20 && page_.canvasLabel, JSON.stringify(page_));
    const worker = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      return { active: registration.active && registration.active.state, controlled: !!navigator.serviceWorker.controller };
    });
    assert.deepEqual(worker, { active: "activated", controlled: true });
  });

  it("answers a second visit from its caches: under 50,000 bytes over the network", async () => {
    const visit = await context.newPage();
    try {
      const started = Date.now();
      await visit.goto(origin + "/", { waitUntil: "commit", timeout: LOAD_MS });
      const s = await waitForStateOf(visit, "the second visit's first frame", (st) => st.presented > 0, LOAD_MS);
      assert.equal(s.screen, "MENU");
      // Whatever the visit fetches after its first frame counts too: the sounds, the music, and
      // the look for a new build that follows them.
      await visit.evaluate(() => Module.vc.workerChecked);
      const bytes = proxy.bytes(started);
      assert.ok(bytes < SECOND_VISIT_BYTES, `the second visit had ${bytes} bytes over the network`);
      console.log(`second visit: ${bytes} bytes over the network`);
    } finally {
      await visit.close();
    }
  });

  it("plays offline: with the server gone a reload starts the game, and a record saved then stays", async () => {
    await proxy.close();
    try {
      const offline = await openGame(() => page.reload({ waitUntil: "commit", timeout: LOAD_MS }));
      assert.equal(offline.screen, "MENU");
      assert.ok(offline.scores.some((e) => e.name === "Webby"), "the record saved online is gone");
      const entry = await makeRecord("Offline");
      await backToMenu();
      const again = await openGame(() => page.reload({ waitUntil: "commit", timeout: LOAD_MS }));
      assert.deepEqual(
        again.scores.find((e) => e.name === "Offline"),
        entry,
        `the record saved offline is gone after a reload: ${JSON.stringify(again.scores)}`
      );
    } finally {
      await proxy.listen();
    }
  });

  it("takes a new build in the background and starts with it the next time", async () => {
    // The next build: the same files under a new version (a new page and a new worker).
    const running = await page.evaluate(() => Module.site.version);
    const next = mkdtempSync(join(tmpdir(), "vc-next-site-"));
    let nextServer;
    try {
      cpSync(SITE, next, { recursive: true });
      const nextVersion = running.split("").reverse().join("");
      for (const name of readdirSync(next)) {
        if (/\.(br|gz)$/.test(name) && /^(index\.html|sw\.js)\./.test(name)) rmSync(join(next, name));
      }
      for (const name of ["index.html", "sw.js"]) {
        const path = join(next, name);
        writeFileSync(path, readFileSync(path, "utf8").split(running).join(nextVersion));
      }
      const started = await startServer(next);
      nextServer = started.child;
      proxy.switchTo(started.port);

      // This start still runs the build it had; the new one installs meanwhile.
      const first = await openGame(() => page.reload({ waitUntil: "commit", timeout: LOAD_MS }));
      assert.equal(first.screen, "MENU");
      assert.equal(await page.evaluate(() => Module.site.version), running);
      // The new worker installed and active: its cache made, nothing installing or waiting. (Asking
      // the worker itself, over and over, would keep the old one busy, which holds the new back.)
      const takenOver = () =>
        page.evaluate(async (v) => {
          const r = await navigator.serviceWorker.getRegistration();
          return !!r && !r.installing && !r.waiting && !!r.active && r.active.state === "activated" &&
            (await caches.has("velvetcrawl-" + v));
        }, nextVersion);
      const end = Date.now() + WAIT_MS;
      while (!(await takenOver()) && Date.now() < end) await page.waitForTimeout(300);
      const inCharge = await page.evaluate(() => {
        const channel = new MessageChannel();
        const answer = new Promise((done) => (channel.port1.onmessage = (e) => done(e.data)));
        navigator.serviceWorker.controller.postMessage("version", [channel.port2]);
        return Promise.race([answer, new Promise((done) => setTimeout(() => done(null), 5000))]);
      });
      assert.equal(inCharge, nextVersion, "the new build's worker did not take over");
      const second = await openGame(() => page.reload({ waitUntil: "commit", timeout: LOAD_MS }));
      assert.equal(second.screen, "MENU");
      assert.equal(await page.evaluate(() => Module.site.version), nextVersion);
      assert.ok(second.scores.some((e) => e.name === "Offline"), "the records did not come along");
    } finally {
      proxy.switchTo(backendPort);
      nextServer?.kill();
      rmSync(next, { recursive: true, force: true });
    }
  });

  it("keeps the page's language with the game's, and draws every language with the glyphs it needs", async () => {
    const order = ["pt_BR", "fr_FR", "es_ES", "ru_RU", "ja_JP", "zh_CN", "en"];
    const check = async (locale) => {
      const lang = await page.evaluate(() => document.documentElement.lang);
      assert.equal(lang, locale.replace("_", "-"));
      const end = Date.now() + WAIT_MS;
      let glyphs;
      do {
        glyphs = await missingGlyphs();
        if (glyphs.missing.length === 0) break;
        await page.waitForTimeout(100);
      } while (Date.now() < end);
      assert.deepEqual(glyphs.missing, [], `${locale} drawn with ${glyphs.face_file} lacks these characters`);
      assert.ok(glyphs.checked > 100, JSON.stringify(glyphs));
      return glyphs.face_file;
    };
    assert.equal(await check("en"), "/fonts/NotoSansCJK-Latin-subset.otf");
    const faces = {};
    for (const locale of order) {
      if (locale === "ja_JP") assert.equal(await fetched("NotoSansCJK-JP"), 0, "the Japanese face came early");
      if (locale === "zh_CN") assert.equal(await fetched("NotoSansCJK-SC"), 0, "the Chinese face came early");
      const button = await widgetRect("menu_language");
      await page.mouse.click(button.cx, button.cy);
      await waitForState(`the menu in ${locale}`, (st) => st.locale === locale && st.screen === "MENU");
      faces[locale] = await check(locale);
      if (locale === "ja_JP") {
        // Started again in Japanese, the game has its face from the first frame on.
        const again = await openGame(() => page.reload({ waitUntil: "commit", timeout: LOAD_MS }));
        assert.equal(again.locale, "ja_JP");
        assert.equal(again.fonts.japanese, "/fonts/NotoSansCJK-JP-subset.otf");
        assert.deepEqual((await missingGlyphs()).missing, []);
        assert.equal(await page.evaluate(() => document.documentElement.lang), "ja-JP");
      }
    }
    assert.equal(faces.ja_JP, "/fonts/NotoSansCJK-JP-subset.otf");
    assert.equal(faces.zh_CN, "/fonts/NotoSansCJK-SC-subset.otf");
  });

  it("keeps the game inside the safe area of a notched phone on its side, the window's colour around it", async () => {
    const cdp = await context.newCDPSession(page);
    const insets = { top: 0, left: 47, right: 47, bottom: 21 };
    try {
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
      await page.setViewportSize({ width: VIEWPORT.height, height: VIEWPORT.width });
      await waitForState("the desktop layout", (st) => st.layout === "DESKTOP");
      const rect = await page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { x: r.x, y: r.y, w: r.width, h: r.height };
      });
      assert.deepEqual(rect, {
        x: insets.left,
        y: insets.top,
        w: VIEWPORT.height - insets.left - insets.right,
        h: VIEWPORT.width - insets.top - insets.bottom,
      });
      // The strips outside the canvas have the colour the game paints around its board.
      const png = (await page.screenshot()).toString("base64");
      const strips = await page.evaluate(
        async ({ png, dpr, insets }) => {
          const img = new Image();
          img.src = "data:image/png;base64," + png;
          await img.decode();
          const c = new OffscreenCanvas(img.width, img.height);
          const g = c.getContext("2d");
          g.drawImage(img, 0, 0);
          const at = (x, y) => Array.from(g.getImageData(Math.round(x * dpr), Math.round(y * dpr), 1, 1).data.slice(0, 3));
          return { left: at(insets.left / 2, img.height / dpr / 2), right: at(img.width / dpr - insets.right / 2, 40),
            bottom: at(img.width / dpr / 2, img.height / dpr - insets.bottom / 2), inside: at(insets.left + 4, 4) };
        },
        { png, dpr: DPR, insets }
      );
      for (const where of ["left", "right", "bottom", "inside"]) {
        assert.ok(strips[where].every((v, i) => Math.abs(v - [0x12, 0x12, 0x17][i]) <= 2), JSON.stringify(strips));
      }
    } finally {
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} }).catch(() => {});
      await cdp.detach();
      await page.setViewportSize(VIEWPORT);
    }
  });
});

// A browser that lets an audio context run only when a touch ends (the rule some phone browsers
// follow for sound): a new context waits, and a resume asked for at any other moment does
// nothing. (Headless Chromium itself lets every context run at once.)
const STRICT_AUDIO = `(() => {
  let touchEnding = false;
  window.addEventListener("touchend", () => {
    touchEnding = true;
    setTimeout(() => { touchEnding = false; }, 0);
  }, true);
  const Real = window.AudioContext;
  const resume = Real.prototype.resume;
  class StrictAudioContext extends Real {
    constructor(...args) {
      super(...args);
      this.suspend();
    }
    resume() {
      return touchEnding ? resume.call(this) : Promise.resolve();
    }
  }
  window.AudioContext = StrictAudioContext;
})();`;

describe("the sound under the strictest rule: the audio context runs only when a touch ends", () => {
  let strictProxy, strictProfile, strictContext, strictPage;

  before(async () => {
    strictProxy = await new CountingProxy(backendPort).listen();
    strictProfile = mkdtempSync(join(tmpdir(), "vc-chromium-"));
    strictContext = await launch(strictProfile);
    await strictContext.addInitScript(STRICT_AUDIO);
    strictPage = strictContext.pages()[0] || (await strictContext.newPage());
    strictPage.on("pageerror", (e) => console.error("page error:", e.message));
  });

  after(async () => {
    await strictContext?.close();
    await strictProxy?.close();
    if (strictProfile) rmSync(strictProfile, { recursive: true, force: true });
  });

  it("holds the music while the context is suspended, whatever the game saw, and plays it once a touch ends", async () => {
    const wait = (what, ok) => waitForStateOf(strictPage, what, ok, WAIT_MS);
    await strictPage.goto(strictProxy.origin + "/", { waitUntil: "commit", timeout: LOAD_MS });
    await waitForStateOf(strictPage, "the first frame", (st) => st.presented > 0, LOAD_MS);
    await wait("the menu music's file", (st) => st.music.menu.track);
    const cdp = await strictContext.newCDPSession(strictPage);
    const corner = [{ x: 6, y: 6, id: 1 }]; // no widget there
    const held = (st) => !st.audio_unlocked && !st.sound_output_running && !st.music.menu.player && !st.music.menu.audible;

    // A key, then the start of a touch: presses the game sees, gestures this browser ignores.
    await strictPage.keyboard.press("ArrowDown");
    await strictPage.waitForTimeout(300);
    assert.ok(held(await stateOf(strictPage)), JSON.stringify(await stateOf(strictPage)));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: corner });
    await strictPage.waitForTimeout(300);
    const touching = await stateOf(strictPage);
    assert.ok(held(touching), `the game believes the music plays: ${JSON.stringify(touching)}`);

    // The end of the touch lets the sound out, and the menu music starts with it.
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    const playing = await wait("the menu music to be heard", (st) => st.music.menu.audible);
    assert.equal(playing.sound_output_running, true);
    assert.equal(playing.audio_unlocked, true);
    assert.equal(playing.music.menu.player, true);
    assert.equal(playing.screen, "MENU");
    await cdp.detach();
  });
});
