// The track editor's page (editor.html) in headless Chromium, as a tablet held sideways with touch
// (the editor lays out for a wide window): reached from the game's tracks screen, kept by the
// service worker, a tap paints an obstacle and undo takes it away, a drag paints a stroke that
// undoes as one, a track made by taps is copied as a code that the game imports, a sample track's
// file picked in the browser's chooser opens and saves back as a download of its code or its
// document, a file that is no track is refused in the editor's words, and a reload with the
// server gone opens the editor again.
//
//   VC_WEB_SITE=build/web/site node --test tests/web/editor.test.mjs
//
// The editor's state is read through the functions editor_app/web_main.cpp exports
// (vc_editor_state, vc_editor_widget_rect, vc_editor_cell_point).
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";

import { CountingProxy, ROOT, launch, startServer, touchDrag, waitForState as waitForGame } from "./lib.mjs";
import { LOAD_MS, WAIT_MS, openGame, press as pressInGame, toImportScreen } from "./player.mjs";

const TABLET = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

let server, proxy, origin, profile, context, page;

async function editorState() {
  return page
    .evaluate(() =>
      window.Module && Module.calledRun && Module._vc_editor_state
        ? JSON.parse(Module.UTF8ToString(Module._vc_editor_state()))
        : null
    )
    .catch(() => null);
}

async function waitFor(what, ok, limit = WAIT_MS) {
  const end = Date.now() + limit;
  let last = null;
  while (Date.now() < end) {
    last = await editorState();
    if (last && ok(last)) return last;
    await page.waitForTimeout(40);
  }
  throw new Error(`waited in vain for ${what}; the editor's state: ${JSON.stringify(last)}`);
}

// The middle of a shown widget in CSS pixels, once the editor as it is now is drawn.
async function widgetCentre(id) {
  await waitFor("the widgets drawn", (s) => s.drawn);
  const r = await page.evaluate(
    (wid) => JSON.parse(Module.UTF8ToString(Module.ccall("vc_editor_widget_rect", "number", ["string"], [wid]))),
    id
  );
  assert.ok(r.css, `the widget ${id} is not shown`);
  const [x, y, w, h] = r.css;
  return { x: x + w / 2, y: y + h / 2 };
}

async function cellPoint(x, y) {
  await waitFor("the widgets drawn", (s) => s.drawn);
  const p = await page.evaluate(([cx, cy]) => JSON.parse(Module.UTF8ToString(Module._vc_editor_cell_point(cx, cy))), [x, y]);
  assert.ok(p, "the board is not shown");
  return { x: p[0], y: p[1] };
}

// A widget's rectangle and text; no rectangle when it is not shown.
async function widgetRect(id) {
  await waitFor("the widgets drawn", (s) => s.drawn);
  return page.evaluate(
    (wid) => JSON.parse(Module.UTF8ToString(Module.ccall("vc_editor_widget_rect", "number", ["string"], [wid]))),
    id
  );
}

// A text of the string table in English (a quoted field may hold commas).
function english(key, arg) {
  const line = readFileSync(join(ROOT, "locale/i18n.csv"), "utf8").split("\n").find((l) => l.startsWith(key + ","));
  assert.ok(line, `no text ${key}`);
  const m = /^[^,]*,(?:"((?:[^"]|"")*)"|([^,]*))/.exec(line);
  const text = m[1] !== undefined ? m[1].replace(/""/g, '"') : m[2];
  return arg === undefined ? text : text.replace("%s", arg);
}

// The file chooser that a tap on the widget opens, answered with the file at `path`.
async function pickFile(id, path) {
  const chooser = page.waitForEvent("filechooser", { timeout: WAIT_MS });
  await tapWidget(id);
  await (await chooser).setFiles(path);
}

// The download that a tap on the widget starts: its name and its text.
async function downloadFrom(id) {
  const started = page.waitForEvent("download", { timeout: WAIT_MS });
  await tapWidget(id);
  const download = await started;
  return { name: download.suggestedFilename(), text: readFileSync(await download.path(), "utf8") };
}

const tap = async (p) => page.touchscreen.tap(p.x, p.y);
const tapWidget = async (id) => tap(await widgetCentre(id));
const obstacles = (s) => s.phases[s.selected].obstacles;

before(async () => {
  const started = await startServer();
  server = started.child;
  proxy = await new CountingProxy(started.port).listen();
  origin = proxy.origin;
  profile = mkdtempSync(join(tmpdir(), "vc-editor-chromium-"));
  context = await launch(profile, TABLET);
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
  page = context.pages()[0] || (await context.newPage());
  page.on("pageerror", (e) => console.error("page error:", e.message));
});

after(async () => {
  await context?.close();
  await proxy?.close();
  server?.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

describe("the track editor in a web browser", () => {
  it("opens from the game's tracks screen, and the service worker keeps it", async () => {
    await openGame(page, origin);
    await pressInGame(page, "menu_tracks");
    await waitForGame(page, "the tracks screen", (s) => s.screen === "TRACKS" && s.drawn, WAIT_MS);
    await pressInGame(page, "tracks_editor");
    await page.waitForURL(/\/editor\.html$/, { timeout: LOAD_MS });
    const s = await waitFor("the editor's first frame", (st) => st.presented > 0, LOAD_MS);
    assert.equal(s.phases.length, 1);
    assert.deepEqual(obstacles(s), []);
    assert.equal(s.can_undo, false);
    const worker = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      // Ready gives the active worker as soon as it activates: its activation may still run.
      const active = registration.active;
      while (active.state === "activating") {
        await new Promise((changed) => active.addEventListener("statechange", changed, { once: true }));
      }
      const kept = await caches.match("editor.html");
      return { active: registration.active && registration.active.state, controlled: !!navigator.serviceWorker.controller, kept: !!kept };
    });
    assert.deepEqual(worker, { active: "activated", controlled: true, kept: true });
  });

  it("paints an obstacle where a finger taps, and undo takes it away", async () => {
    await tap(await cellPoint(4, 7));
    const painted = await waitFor("the obstacle", (s) => obstacles(s).length > 0);
    assert.deepEqual(obstacles(painted), [[4, 7]]);
    assert.equal(painted.can_undo, true);
    await tapWidget("editor_undo");
    const undone = await waitFor("the undo", (s) => s.revision > painted.revision);
    assert.deepEqual(obstacles(undone), []);
    assert.equal(undone.can_redo, true);
  });

  it("paints every cell a drag crosses as one stroke, undone whole", async () => {
    await touchDrag(context, page, await cellPoint(2, 12), await cellPoint(6, 12), 12);
    const stroke = await waitFor("the stroke", (s) => obstacles(s).length >= 5);
    assert.deepEqual(obstacles(stroke), [[2, 12], [3, 12], [4, 12], [5, 12], [6, 12]]);
    await tapWidget("editor_undo");
    const undone = await waitFor("the undo", (s) => s.revision > stroke.revision);
    assert.deepEqual(obstacles(undone), []);
  });

  it("copies the code of a track made by taps, and the game imports it", async () => {
    await tap(await cellPoint(10, 3));
    await tapWidget("editor_tool_start");
    await tap(await cellPoint(10, 20));
    await page.mouse.click(...Object.values(await widgetCentre("editor_track_name")));
    await page.keyboard.type("Tapped");
    await page.keyboard.press("Tab");
    const ready = await waitFor("a track that exports", (s) => s.exportable && s.name === "Tapped");
    assert.deepEqual(obstacles(ready), [[10, 3]]);
    await tapWidget("editor_copy_code");
    const copied = await waitFor("the code copied", (s) => s.clipboard === ready.code);
    assert.match(copied.code, /^VCTRACK1:/);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), ready.code);
    // The game's import screen pastes it from the clipboard.
    await page.goto(origin + "/", { waitUntil: "commit", timeout: LOAD_MS });
    await waitForGame(page, "the game's first frame", (s) => s.presented > 0 && s.screen === "MENU", LOAD_MS);
    await toImportScreen(page, "touch");
    await pressInGame(page, "track_import_paste");
    await pressInGame(page, "track_import_validate");
    const imported = await waitForGame(page, "the track imported", (s) => s.tracks.includes("Tapped") && !s.saving, WAIT_MS);
    assert.deepEqual(imported.tracks, ["Tapped"]);
    await page.goto(origin + "/editor.html", { waitUntil: "commit", timeout: LOAD_MS });
  });

  it("opens a file the player picks and saves it back as a download of its code or its document", async () => {
    await waitFor("the editor's first frame", (st) => st.presented > 0, LOAD_MS);
    assert.equal((await widgetRect("editor_file_path")).css, undefined, "no path field in a browser");
    const samples = join(ROOT, "tracks/samples");
    const code = readFileSync(join(samples, "garden_paths.txt"), "utf8");
    const doc = readFileSync(join(samples, "garden_paths.json"), "utf8");
    const name = JSON.parse(doc).track.name;

    await pickFile("editor_open", join(samples, "garden_paths.txt"));
    const opened = await waitFor("the track opened", (s) => s.name === name && s.drawn);
    assert.equal(opened.code, code.trim());
    assert.equal(opened.status, english("editor_opened_file", "garden_paths.txt"));

    assert.deepEqual(await downloadFrom("editor_save"), { name: `${name}.txt`, text: code });
    const saved = await waitFor("the save said", (s) => s.status !== opened.status);
    assert.equal(saved.status, english("editor_downloaded", `${name}.txt`));
    await tapWidget("editor_file_kind");
    assert.deepEqual(await downloadFrom("editor_save"), { name: `${name}.json`, text: doc });
  });

  it("refuses a picked file that holds no track with the editor's words, and keeps the track", async () => {
    const before = await waitFor("a track shown", (s) => s.code !== "");
    const notes = join(profile, "notes.txt");
    writeFileSync(notes, "hello, this is not a track\n");
    await pickFile("editor_open", notes);
    const refused = await waitFor("the file refused", (s) => s.status !== before.status);
    assert.equal(refused.status, english("err_code_invalid"));
    assert.equal(refused.code, before.code);
  });

  it("opens again with the server gone", async () => {
    await proxy.close();
    try {
      await page.reload({ waitUntil: "commit", timeout: LOAD_MS });
      const s = await waitFor("the editor's first frame offline", (st) => st.presented > 0, LOAD_MS);
      assert.equal(s.phases.length, 1);
    } finally {
      await proxy.listen();
    }
  });
});
