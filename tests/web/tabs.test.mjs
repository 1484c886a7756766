// Two tabs of the game in one browser, both open before either saves, in headless Chromium as a
// phone: every record and every imported track that either tab saved is kept, a tab's save takes
// in what the other saved first, and saves made at the same moment in both tabs keep both.
//
//   VC_WEB_SITE=build/web/site node --test tests/web/tabs.test.mjs
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";

import { launch, startServer, waitForState } from "./lib.mjs";
import { LOAD_MS, WAIT_MS, openGame, press, sample, saveRecord, toImportScreen, toRecordPrompt } from "./player.mjs";

let server, origin, profile, browser, one, two;

const names = (s) => s.scores.map((e) => e.name).sort();

before(async () => {
  const started = await startServer();
  server = started.child;
  origin = `http://127.0.0.1:${started.port}`;
  profile = mkdtempSync(join(tmpdir(), "vc-chromium-"));
  browser = await launch(profile);
  one = browser.pages()[0] || (await browser.newPage());
  two = await browser.newPage();
  for (const p of [one, two]) p.on("pageerror", (e) => console.error("page error:", e.message));
  await openGame(one, origin);
  await openGame(two, origin);
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

describe("saves across tabs", () => {
  it("keep the records and the tracks each tab saved", async () => {
    await saveRecord(one, "Tab one");
    // The second tab read the records before the first saved; its save takes that one in.
    const second = await saveRecord(two, "Tab two");
    assert.deepEqual(names(second), ["Tab one", "Tab two"]);

    for (const [page, code] of [[one, "stone_maze"], [two, "spiral_climb"]]) {
      await toImportScreen(page, "mouse");
      await page.keyboard.insertText(sample(code)); // the code field has the keys at once
      await press(page, "track_import_validate", "mouse");
      await waitForState(page, "the imported track", (st) => st.screen === "TRACKS" && !st.saving, WAIT_MS);
    }
    const imported = await waitForState(two, "both tracks", (st) => st.tracks.length === 2, WAIT_MS);
    assert.deepEqual(imported.tracks.sort(), ["Spiral Climb", "Stone Maze"]);
    for (const page of [one, two]) {
      await press(page, "btn_back", "mouse");
      await waitForState(page, "the menu", (st) => st.screen === "MENU", WAIT_MS);
    }

    // Both tabs at the record prompt, and Enter in both at once.
    for (const [page, name] of [[one, "At once 1"], [two, "At once 2"]]) {
      await toRecordPrompt(page, "mouse");
      await page.keyboard.type(name);
    }
    await Promise.all([one.keyboard.press("Enter"), two.keyboard.press("Enter")]);
    for (const page of [one, two]) {
      await waitForState(page, "the record saved", (st) => !st.name_prompt && !st.saving, WAIT_MS);
    }

    await one.reload({ waitUntil: "commit", timeout: LOAD_MS });
    const reloaded = await waitForState(one, "the first frame", (s) => s.presented > 0, LOAD_MS);
    assert.deepEqual(names(reloaded), ["At once 1", "At once 2", "Tab one", "Tab two"]);
    assert.deepEqual(reloaded.tracks.sort(), ["Spiral Climb", "Stone Maze"]);
  });
});
