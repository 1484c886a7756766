// Text entry on a phone, in headless Chromium as a phone held upright (390 x 844 at three times the
// density, with touch): tapping the name field of the record prompt focuses a text input of the
// page over it, and what is typed and composed there is the record's name; tapping the import
// screen's code field and pasting a track code imports it.
//
//   VC_WEB_SITE=build/web/site node --test tests/web/entry.test.mjs
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";

import { ROOT, launch, startServer, waitForState } from "./lib.mjs";

const WAIT_MS = 30000;
const LOAD_MS = 90000;
const sample = (name) => readFileSync(join(ROOT, "tracks/samples", name + ".txt"), "utf8").trim();

let server, origin, profile, context;

async function widget(page, id) {
  const r = await page.evaluate(
    (wid) => JSON.parse(Module.UTF8ToString(Module.ccall("vc_widget_rect", "number", ["string"], [wid]))),
    id
  );
  assert.ok(r.css, `the widget ${id} is not shown`);
  const [x, y, w, h] = r.css;
  return { x, y, w, h, cx: x + w / 2, cy: y + h / 2, text: r.text };
}

// The press a finger makes, or a mouse.
async function press(page, id, by = "touch") {
  const w = await widget(page, id);
  if (by === "touch") await page.touchscreen.tap(w.cx, w.cy);
  else await page.mouse.click(w.cx, w.cy);
}

// The page's text input element that has the focus, where it is; null when none has it.
function focusedEntry(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    if (!el || !el.classList.contains("vc-text-entry")) return null;
    const r = el.getBoundingClientRect();
    return { tag: el.tagName, x: r.x, y: r.y, w: r.width, h: r.height };
  });
}

function entryShown(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll(".vc-text-entry")].some((e) => e.style.display !== "none")
  );
}

async function waitForText(page, id, text) {
  const end = Date.now() + WAIT_MS;
  let last;
  while (Date.now() < end) {
    last = (await widget(page, id)).text;
    if (last === text) return;
    await page.waitForTimeout(40);
  }
  assert.fail(`the field ${id} holds ${JSON.stringify(last)}, not ${JSON.stringify(text)}`);
}

async function openGame(page) {
  await page.goto(origin + "/", { waitUntil: "commit", timeout: LOAD_MS });
  return waitForState(page, "the first frame", (s) => s.presented > 0 && s.screen === "MENU", LOAD_MS);
}

// A game from the menu's Play button, a fruit eaten, the wall hit: the record prompt.
async function toRecordPrompt(page, by) {
  await press(page, "menu_play", by);
  await waitForState(page, "a game", (st) => st.screen === "PLAYING" && st.head && !st.game_over, WAIT_MS);
  assert.equal(await page.evaluate(() => Module._vc_test_place_fruit_ahead(1)), 1, "no room for a fruit");
  return waitForState(page, "the record prompt", (st) => st.game_over && st.name_prompt, WAIT_MS);
}

async function toImportScreen(page, by) {
  await press(page, "menu_tracks", by);
  await waitForState(page, "the tracks", (st) => st.screen === "TRACKS", WAIT_MS);
  await press(page, "tracks_import_new", by);
  await waitForState(page, "the import screen", (st) => st.screen === "TRACK_IMPORT", WAIT_MS);
}

before(async () => {
  const started = await startServer();
  server = started.child;
  origin = `http://127.0.0.1:${started.port}`;
  profile = mkdtempSync(join(tmpdir(), "vc-chromium-"));
  context = await launch(profile);
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
});

after(async () => {
  await context?.close();
  server?.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

describe("text entry on a phone", () => {
  let page;
  before(async () => {
    page = context.pages()[0] || (await context.newPage());
    page.on("pageerror", (e) => console.error("page error:", e.message));
    await openGame(page);
  });

  it("focuses a text input over the tapped name field; typed and composed text is the record's name", async () => {
    const prompt = await toRecordPrompt(page, "touch");
    assert.equal(await focusedEntry(page), null, "the keyboard opened before the field was tapped");
    await press(page, "name_field");
    const entry = await focusedEntry(page);
    assert.ok(entry, "tapping the name field focused no text input");
    assert.equal(entry.tag, "INPUT");
    const field = await widget(page, "name_field");
    for (const k of ["x", "y", "w", "h"]) assert.ok(Math.abs(entry[k] - field[k]) < 2, `${k}: ${JSON.stringify({ entry, field })}`);

    await page.keyboard.type("Ab");
    await waitForText(page, "name_field", "Ab");
    // An input method's composition stays out of the text until it is committed.
    const cdp = await context.newCDPSession(page);
    await cdp.send("Input.imeSetComposition", { text: "かな", selectionStart: 2, selectionEnd: 2 });
    const composing = await waitForState(page, "the composition in the field", (st) => st.entry?.composition === "かな", WAIT_MS);
    assert.equal(composing.entry.text, "Ab");
    assert.equal((await widget(page, "name_field")).text, "Ab");
    await cdp.send("Input.insertText", { text: "かな" });
    await cdp.detach();
    await waitForText(page, "name_field", "Abかな");

    await page.keyboard.press("Enter");
    const saved = await waitForState(page, "the record saved", (st) => !st.name_prompt && !st.saving &&
      st.scores.some((e) => e.name === "Abかな"), WAIT_MS);
    assert.equal(saved.scores.find((e) => e.name === "Abかな").score, prompt.score);
    // The field is gone: the element lets the keyboard go.
    assert.equal(await focusedEntry(page), null, "the text input kept the focus");
    assert.equal(await entryShown(page), false, "the text input is still shown");
    await press(page, "gameover_menu");
    await waitForState(page, "the menu", (st) => st.screen === "MENU", WAIT_MS);
  });

  it("imports a track code pasted into the tapped code field", async () => {
    await toImportScreen(page, "touch");
    await press(page, "track_code_field");
    const entry = await focusedEntry(page);
    assert.ok(entry, "tapping the code field focused no text input");
    assert.equal(entry.tag, "TEXTAREA");
    const code = sample("garden_paths");
    await page.evaluate((text) => navigator.clipboard.writeText(text), code);
    await page.keyboard.press("Control+V");
    await waitForText(page, "track_code_field", code);
    await press(page, "track_import_validate");
    const s = await waitForState(page, "the imported track", (st) => st.screen === "TRACKS", WAIT_MS);
    assert.deepEqual(s.tracks, ["Garden Paths"]);
    assert.equal(await entryShown(page), false, "the text input is still shown");
  });
});
