// Text entry on a phone, in headless Chromium as a phone held upright (390 x 844 at three times the
// density, with touch): tapping the name field of the record prompt focuses a text input of the
// page over it, and what is typed and composed there is the record's name; tapping the import
// screen's code field and pasting a track code imports it.
//
//   VC_WEB_SITE=build/web/site node --test tests/web/entry.test.mjs
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";

import { launch, startServer, waitForState } from "./lib.mjs";
import { WAIT_MS, openGame, press, sample, toImportScreen, toRecordPrompt, widget } from "./player.mjs";

let server, origin, profile, context;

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
    await openGame(page, origin);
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
    const saved = await waitForState(page, "the record saved", (st) => !st.name_prompt && !st.saving && st.drawn &&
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
    const s = await waitForState(page, "the imported track shown", (st) => st.screen === "TRACKS" && st.drawn, WAIT_MS);
    assert.deepEqual(s.tracks, ["Garden Paths"]);
    assert.equal(await entryShown(page), false, "the text input is still shown");
  });

  it("takes what was pasted before a press that came in the same frame", async () => {
    await press(page, "tracks_import_new", "mouse"); // from the track list the last test left
    await waitForState(page, "the import screen", (st) => st.screen === "TRACK_IMPORT", WAIT_MS);
    const validate = await widget(page, "track_import_validate");
    // The game's loop is held back (its animation frames and its wake-ups) while the browser
    // hands over a paste and a click on Validate: the run after finds both, and the paste came first.
    await page.evaluate(() => {
      const held = { setTimeout, clearTimeout, requestAnimationFrame, calls: new Map(), next: 1e9 };
      window.vcHeld = held;
      const hold = (call) => {
        held.calls.set(held.next, call);
        return held.next++;
      };
      window.setTimeout = (f, ms, ...args) => hold(() => f(...args));
      window.requestAnimationFrame = (f) => hold(() => f(performance.now()));
      window.clearTimeout = (id) => held.calls.delete(id) || held.clearTimeout.call(window, id);
    });
    await page.keyboard.insertText(sample("stone_maze"));
    await page.mouse.click(validate.cx, validate.cy);
    await page.evaluate(() => {
      const held = window.vcHeld;
      Object.assign(window, {
        setTimeout: held.setTimeout,
        clearTimeout: held.clearTimeout,
        requestAnimationFrame: held.requestAnimationFrame,
      });
      for (const call of held.calls.values()) setTimeout(call, 0);
    });
    const s = await waitForState(page, "the imported track", (st) => st.screen === "TRACKS", WAIT_MS);
    assert.deepEqual(s.tracks.sort(), ["Garden Paths", "Stone Maze"]);
  });
});
