// What a player does in the game's page, for the tests of text entry and of tabs: find a widget,
// press it with a finger or a mouse, get to the record prompt or the import screen, save a record.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { ROOT, waitForState } from "./lib.mjs";

export const WAIT_MS = 30000;
export const LOAD_MS = 90000;

// A track code of tracks/samples.
export const sample = (name) => readFileSync(join(ROOT, "tracks/samples", name + ".txt"), "utf8").trim();

// A shown widget's rectangle in CSS pixels and its text, once the screen as it is now is drawn.
export async function widget(page, id) {
  await waitForState(page, "the widgets drawn", (st) => st.drawn, WAIT_MS);
  const r = await page.evaluate(
    (wid) => JSON.parse(Module.UTF8ToString(Module.ccall("vc_widget_rect", "number", ["string"], [wid]))),
    id
  );
  assert.ok(r.css, `the widget ${id} is not shown`);
  const [x, y, w, h] = r.css;
  return { x, y, w, h, cx: x + w / 2, cy: y + h / 2, text: r.text };
}

// The press a finger makes, or a mouse.
export async function press(page, id, by = "touch") {
  const w = await widget(page, id);
  if (by === "touch") await page.touchscreen.tap(w.cx, w.cy);
  else await page.mouse.click(w.cx, w.cy);
}

export async function openGame(page, origin) {
  await page.goto(origin + "/", { waitUntil: "commit", timeout: LOAD_MS });
  return waitForState(page, "the first frame", (s) => s.presented > 0 && s.screen === "MENU", LOAD_MS);
}

// A game from the menu's Play button, a fruit eaten, the wall hit: the record prompt, drawn (its
// field has the keys).
export async function toRecordPrompt(page, by) {
  await press(page, "menu_play", by);
  await waitForState(page, "a game", (st) => st.screen === "PLAYING" && st.head && !st.game_over, WAIT_MS);
  assert.equal(await page.evaluate(() => Module._vc_test_place_fruit_ahead(1)), 1, "no room for a fruit");
  return waitForState(page, "the record prompt", (st) => st.game_over && st.name_prompt && st.drawn, WAIT_MS);
}

// A record typed with a desktop's keys (the field has them at once) and saved; back on the menu.
export async function saveRecord(page, name) {
  await toRecordPrompt(page, "mouse");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
  const saved = await waitForState(page, "the record saved", (st) => !st.name_prompt && !st.saving &&
    st.scores.some((e) => e.name === name), WAIT_MS);
  await press(page, "gameover_menu", "mouse");
  await waitForState(page, "the menu", (st) => st.screen === "MENU", WAIT_MS);
  return saved;
}

// The import screen, drawn (its field has the keys).
export async function toImportScreen(page, by) {
  await press(page, "menu_tracks", by);
  await waitForState(page, "the tracks", (st) => st.screen === "TRACKS", WAIT_MS);
  await press(page, "tracks_import_new", by);
  await waitForState(page, "the import screen", (st) => st.screen === "TRACK_IMPORT" && st.drawn, WAIT_MS);
}
