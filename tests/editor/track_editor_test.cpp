// Every edit of the track editor, its undo and redo, and what it refuses.
#include "editor/track_editor.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tracks/track_code.hpp"

namespace vc_editor_edit_test {

// Two phases with a little of everything.
TrackDraft base_draft() {
  // Most cases below lean on these cells: (1,1) is an obstacle in the first phase but a fruit in
  // the second, the starts are (5,5) and (6,6), and (4,4) and (7,7) are empty in both. Moving
  // anything here changes which edits count as changes.
  TrackDraft d;
  d.name = "Base";
  d.description = "Two phases";
  DraftPhase a;
  a.name = "A";
  a.obstacles = {{1, 1}, {2, 2}};
  a.snake_start = Cell{5, 5};
  a.food_points = {{3, 3}};
  a.extra_members = R"({"own":"kept through every edit"})";
  DraftPhase b;
  b.name = "B";
  b.snake_start = Cell{6, 6};
  b.target_score = 30;
  b.food_points = {{1, 1}};
  b.extra_members = R"({"own":2})";
  d.phases = {a, b};
  return d;
}

// An edit that must be accepted. The fields an edit does not name keep their defaults; the phase
// defaults to the first.
struct EditCase {
  const char* label;
  Edit edit;
  std::function<void(TrackDraft&)> expected;  // what the edit does to the base draft
};

// The phase that edits without a .phase act on.
DraftPhase& first(TrackDraft& d) {
  return d.phases[0];
}

// Runs each edit on an editor of its own and compares whole drafts, so a side effect on another
// phase or field fails as well. Each edit is then undone and redone once.
TEST(TrackEditor, EveryEditMakesItsChangeAndUndoesAndRedoesIt) {
  using K = EditKind;
  // The phase number means something different by kind: for adding it is the position of the new
  // phase, so 2 appends to two phases; for duplicating it is the source, and the copy lands right
  // after it; for moving it is the source and .number the destination. A target without a value
  // clears it. Bytes that are not UTF-8 are replaced by U+FFFD, as \xFF becomes \xEF\xBF\xBD.
  const std::vector<EditCase> cases = {
      {"toggle obstacle on",
       {.kind = K::TOGGLE_OBSTACLE, .cell = {4, 4}},
       [](TrackDraft& d) {
         // A new cell goes to the end of the list, and the expected drafts depend on that order.
         first(d).obstacles.push_back({4, 4});
       }},
      {"toggle obstacle off",
       {.kind = K::TOGGLE_OBSTACLE, .cell = {1, 1}},
       [](TrackDraft& d) {
         // Removing a cell keeps the order of the others.
         first(d).obstacles = {{2, 2}};
       }},
      {"paint obstacle",
       {.kind = K::SET_OBSTACLE, .cell = {19, 29}, .on = true},
       [](TrackDraft& d) {
         // The last column and row of the 20 by 30 board, the far edge of what is accepted.
         first(d).obstacles.push_back({19, 29});
       }},
      {"erase obstacle",
       {.kind = K::SET_OBSTACLE, .cell = {2, 2}, .on = false},
       [](TrackDraft& d) {
         first(d).obstacles = {{1, 1}};
       }},
      {"obstacle on the start",
       {.kind = K::TOGGLE_OBSTACLE, .cell = {5, 5}},
       [](TrackDraft& d) {
         // The editor allows an obstacle on the start; it is check_draft that reports such a track
         // as faulty.
         first(d).obstacles.push_back({5, 5});
       }},
      {"clear a fruit",
       {.kind = K::CLEAR_CELL, .cell = {3, 3}},
       [](TrackDraft& d) { first(d).food_points.clear(); }},
      {"clear the start",
       {.kind = K::CLEAR_CELL, .cell = {5, 5}},
       [](TrackDraft& d) { first(d).snake_start.reset(); }},
      {"clear in phase 2",
       {.kind = K::CLEAR_CELL, .phase = 1, .cell = {1, 1}},
       [](TrackDraft& d) { d.phases[1].food_points.clear(); }},
      {"move the start",
       {.kind = K::SET_START, .cell = {0, 0}},
       [](TrackDraft& d) {
         // A phase has one start, so setting it replaces the old cell and leaves none behind.
         first(d).snake_start = Cell{0, 0};
       }},
      {"start direction",
       {.kind = K::SET_START_DIR, .dir = DIR_UP},
       [](TrackDraft& d) { first(d).snake_start_dir = DIR_UP; }},
      {"fruit on",
       {.kind = K::TOGGLE_FOOD, .cell = {9, 9}},
       [](TrackDraft& d) {
         // Fruit is appended just as obstacles are.
         first(d).food_points.push_back({9, 9});
       }},
      {"fruit off",
       {.kind = K::TOGGLE_FOOD, .cell = {3, 3}},
       [](TrackDraft& d) { first(d).food_points.clear(); }},
      {"door on",
       {.kind = K::SET_DOOR_ENABLED, .on = true},
       [](TrackDraft& d) { first(d).door_enabled = true; }},
      {"door side",
       {.kind = K::SET_DOOR_SIDE, .dir = DIR_LEFT},
       [](TrackDraft& d) { first(d).door_side = DIR_LEFT; }},
      {"door row lowest",
       {.kind = K::SET_DOOR_ROW, .number = TRACK_DOOR_ROW_MIN},
       [](TrackDraft& d) { first(d).door_row = TRACK_DOOR_ROW_MIN; }},
      {"door row highest",
       {.kind = K::SET_DOOR_ROW, .number = TRACK_DOOR_ROW_MAX},
       [](TrackDraft& d) { first(d).door_row = TRACK_DOOR_ROW_MAX; }},
      {"target",
       {.kind = K::SET_TARGET, .value = 12},
       [](TrackDraft& d) { first(d).target_score = 12; }},
      {"target back to the level step",
       {.kind = K::SET_TARGET, .phase = 1},
       [](TrackDraft& d) { d.phases[1].target_score.reset(); }},
      {"phase name",
       {.kind = K::SET_PHASE_NAME, .text = "Renamed"},
       [](TrackDraft& d) { first(d).name = "Renamed"; }},
      {"add first",
       {.kind = K::ADD_PHASE, .phase = 0},
       [](TrackDraft& d) { d.phases.insert(d.phases.begin(), DraftPhase{}); }},
      {"add last",
       {.kind = K::ADD_PHASE, .phase = 2},
       [](TrackDraft& d) { d.phases.push_back(DraftPhase{}); }},
      {"duplicate",
       {.kind = K::DUPLICATE_PHASE, .phase = 0},
       [](TrackDraft& d) { d.phases.insert(d.phases.begin() + 1, d.phases[0]); }},
      {"delete",
       {.kind = K::DELETE_PHASE, .phase = 0},
       [](TrackDraft& d) { d.phases.erase(d.phases.begin()); }},
      {"move down",
       {.kind = K::MOVE_PHASE, .phase = 0, .number = 1},
       [](TrackDraft& d) { std::swap(d.phases[0], d.phases[1]); }},
      {"move up",
       {.kind = K::MOVE_PHASE, .phase = 1, .number = 0},
       [](TrackDraft& d) { std::swap(d.phases[0], d.phases[1]); }},
      {"track name",
       {.kind = K::SET_TRACK_NAME, .text = "New name"},
       [](TrackDraft& d) { d.name = "New name"; }},
      {"description",
       {.kind = K::SET_DESCRIPTION, .text = ""},
       [](TrackDraft& d) { d.description = ""; }},
      {"name not in UTF-8",
       {.kind = K::SET_TRACK_NAME, .text = "Bad \xFF byte"},
       [](TrackDraft& d) { d.name = "Bad \xEF\xBF\xBD byte"; }},
      {"phase name not in UTF-8",
       {.kind = K::SET_PHASE_NAME, .phase = 1, .text = "\xC3"},
       [](TrackDraft& d) { d.phases[1].name = "\xEF\xBF\xBD"; }},
      {"no loop",
       {.kind = K::SET_LOOP, .on = false},
       [](TrackDraft& d) { d.loop_enabled = false; }},
  };
  const TrackDraft before = base_draft();
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The expected draft is built by plain assignments on a copy, independent of the editor's own
    // way of making the change.
    TrackDraft after = before;
    c.expected(after);
    TrackEditor editor(before);
    ASSERT_TRUE(editor.apply(c.edit));
    EXPECT_EQ(editor.draft(), after);
    // The revision counts changes to the draft and not steps in the history: 1 after the edit, 2
    // after the undo, 3 after the redo. It goes up on undo too, so equal revisions of one editor
    // mean that nothing happened in between.
    EXPECT_EQ(editor.revision(), 1);
    ASSERT_TRUE(editor.can_undo());
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.draft(), before);
    // One edit makes exactly one step.
    EXPECT_FALSE(editor.can_undo());
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(editor.draft(), after);
    EXPECT_FALSE(editor.can_redo());
    EXPECT_EQ(editor.revision(), 3);
  }
}

// An edit that must be turned down when applied to the base draft.
struct RefusedCase {
  const char* label;
  Edit edit;
};

// A refusal must leave no trace: same draft, same revision, no undo step. Edits that would set
// what is already there count as refused too, which keeps empty steps out of the history.
TEST(TrackEditor, EditsThatChangeNothingOrFallOutOfRangeAreRefused) {
  using K = EditKind;
  // Cells run from 0 to GRID_W - 1 and GRID_H - 1, so the limits themselves are already outside.
  // With two phases, 2 is out of range for editing, duplicating, deleting or as a destination,
  // while adding accepts 2 and refuses 3. Several cases rely on defaults of the base draft: the
  // start faces right, the door is off and the loop is on.
  const std::vector<RefusedCase> cases = {
      {"right of the board", {.kind = K::TOGGLE_OBSTACLE, .cell = {GRID_W, 0}}},
      {"above the board", {.kind = K::TOGGLE_FOOD, .cell = {0, -1}}},
      {"start below the board", {.kind = K::SET_START, .cell = {0, GRID_H}}},
      {"clear left of the board", {.kind = K::CLEAR_CELL, .cell = {-1, 3}}},
      {"no such phase", {.kind = K::TOGGLE_OBSTACLE, .phase = 2, .cell = {4, 4}}},
      {"negative phase", {.kind = K::SET_PHASE_NAME, .phase = -1, .text = "x"}},
      {"paint over an obstacle", {.kind = K::SET_OBSTACLE, .cell = {1, 1}, .on = true}},
      {"erase nothing", {.kind = K::SET_OBSTACLE, .cell = {4, 4}, .on = false}},
      {"clear an empty cell", {.kind = K::CLEAR_CELL, .cell = {4, 4}}},
      {"start where it is", {.kind = K::SET_START, .cell = {5, 5}}},
      {"diagonal direction", {.kind = K::SET_START_DIR, .dir = {1, 1}}},
      {"no direction", {.kind = K::SET_START_DIR, .dir = {0, 0}}},
      {"same direction", {.kind = K::SET_START_DIR, .dir = DIR_RIGHT}},
      {"door already off", {.kind = K::SET_DOOR_ENABLED, .on = false}},
      {"door in the top wall", {.kind = K::SET_DOOR_SIDE, .dir = DIR_UP}},
      {"door row too high", {.kind = K::SET_DOOR_ROW, .number = TRACK_DOOR_ROW_MIN - 1}},
      {"door row too low", {.kind = K::SET_DOOR_ROW, .number = TRACK_DOOR_ROW_MAX + 1}},
      {"target of nothing", {.kind = K::SET_TARGET, .value = 0}},
      {"negative target", {.kind = K::SET_TARGET, .value = -3}},
      {"same name", {.kind = K::SET_PHASE_NAME, .text = "A"}},
      {"add past the end", {.kind = K::ADD_PHASE, .phase = 3}},
      {"add before the start", {.kind = K::ADD_PHASE, .phase = -1}},
      {"duplicate no phase", {.kind = K::DUPLICATE_PHASE, .phase = 2}},
      {"delete no phase", {.kind = K::DELETE_PHASE, .phase = 2}},
      {"move nowhere", {.kind = K::MOVE_PHASE, .phase = 1, .number = 1}},
      {"move past the end", {.kind = K::MOVE_PHASE, .phase = 0, .number = 2}},
      {"same track name", {.kind = K::SET_TRACK_NAME, .text = "Base"}},
      {"loop already on", {.kind = K::SET_LOOP, .on = true}},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh editor for each case, so an edit wrongly accepted cannot affect the next one.
    TrackEditor editor(base_draft());
    EXPECT_FALSE(editor.apply(c.edit));
    EXPECT_EQ(editor.draft(), base_draft());
    EXPECT_EQ(editor.revision(), 0);
    EXPECT_FALSE(editor.can_undo());
  }
}

// Phase 0 exists, so the index is valid; the edit is refused because it would leave a track
// without phases, which check_draft reports as a fault.
TEST(TrackEditor, TheLastPhaseIsKept) {
  TrackEditor editor;
  EXPECT_EQ(editor.draft().phases.size(), 1u);
  EXPECT_FALSE(editor.apply({.kind = EditKind::DELETE_PHASE, .phase = 0}));
  EXPECT_EQ(editor.draft().phases.size(), 1u);
}

// Fills the first phase and the phase list to their limits and expects whatever would add one more
// to be refused, then shows that removing one opens the place again.
TEST(TrackEditor, TheGamesLimitsAreKept) {
  TrackDraft full = base_draft();
  DraftPhase& p = full.phases[0];
  p.obstacles.clear();
  // Stops one short of the limit value, giving exactly the permitted number of obstacles in rows
  // of 20 from the top.
  for (int i = 0; i < TRACK_MAX_OBSTACLES_PER_PHASE; ++i) p.obstacles.push_back({i % 20, i / 20});
  p.food_points.clear();
  // The fruit fills rows from 20 down, for example i = 21 at (1,21).
  for (int i = 0; i < TRACK_MAX_FOOD_PER_PHASE; ++i) p.food_points.push_back({i % 20, 20 + i / 20});
  // Fills up with copies of the second phase; the first stays the one whose cells are full.
  full.phases.resize(TRACK_MAX_PHASES, full.phases[1]);
  TrackEditor editor(full);
  // Must hold neither an obstacle nor a fruit. On an occupied cell a toggle would remove and
  // succeed, and the refusals below would prove nothing.
  const Cell free_cell{19, 29};
  EXPECT_FALSE(editor.apply({.kind = EditKind::TOGGLE_OBSTACLE, .cell = free_cell}));
  EXPECT_FALSE(editor.apply({.kind = EditKind::SET_OBSTACLE, .cell = free_cell, .on = true}));
  EXPECT_FALSE(editor.apply({.kind = EditKind::TOGGLE_FOOD, .cell = free_cell}));
  EXPECT_FALSE(editor.apply({.kind = EditKind::ADD_PHASE, .phase = 0}));
  EXPECT_FALSE(editor.apply({.kind = EditKind::DUPLICATE_PHASE, .phase = 0}));
  // Five refusals in a row have left the draft as it was.
  EXPECT_EQ(editor.draft(), full);
  // Taking one away makes room for one again.
  EXPECT_TRUE(editor.apply({.kind = EditKind::TOGGLE_OBSTACLE, .cell = {0, 0}}));
  // The toggle before freed a place by removing the obstacle at (0,0), so the edit refused above
  // is now accepted.
  EXPECT_TRUE(editor.apply({.kind = EditKind::TOGGLE_OBSTACLE, .cell = free_cell}));
  // Index 3 has to exist, so this needs a limit of at least four phases.
  EXPECT_TRUE(editor.apply({.kind = EditKind::DELETE_PHASE, .phase = 3}));
  EXPECT_TRUE(editor.apply({.kind = EditKind::ADD_PHASE, .phase = 0}));
}

// An edit that puts an obstacle on a cell. It is refused where one already stands, unlike a
// toggle, which would remove it.
Edit paint(Cell c, int phase = 0) {
  return {.kind = EditKind::SET_OBSTACLE, .phase = phase, .cell = c, .on = true};
}

// Edits between begin_stroke and end_stroke are applied at once but form a single step, even when
// they touch different phases and the track's name.
TEST(TrackEditor, AStrokeUndoesAsOne) {
  TrackEditor editor(base_draft());
  editor.begin_stroke();
  EXPECT_TRUE(editor.apply(paint({7, 7})));
  EXPECT_TRUE(editor.apply(paint({7, 8})));
  EXPECT_FALSE(editor.apply(paint({7, 8})));  // the pointer stays on a painted cell
  EXPECT_TRUE(editor.apply(paint({1, 9}, 1)));
  EXPECT_TRUE(editor.apply({.kind = EditKind::SET_TRACK_NAME, .text = "Stroked"}));
  editor.end_stroke();
  TrackDraft after = base_draft();
  // The two cells in the order painted; the repeated (7,8) was refused and must not appear twice.
  after.phases[0].obstacles.insert(after.phases[0].obstacles.end(), {{7, 7}, {7, 8}});
  after.phases[1].obstacles.push_back({1, 9});
  after.name = "Stroked";
  EXPECT_EQ(editor.draft(), after);

  // A single undo takes back four accepted edits, and none is left over as a step of its own.
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.draft(), base_draft());
  EXPECT_FALSE(editor.can_undo());
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(editor.draft(), after);
  // Undone once more after the redo, to show that redoing puts the stroke back as one step and not
  // as separate edits.
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.draft(), base_draft());
}

// Strokes may be nested, and just the outermost end closes the step.
TEST(TrackEditor, StrokesNestAndAnEmptyOneLeavesNoStep) {
  TrackEditor editor(base_draft());
  editor.begin_stroke();
  editor.begin_stroke();
  EXPECT_TRUE(editor.apply(paint({7, 7})));
  editor.end_stroke();
  // Painted after the inner stroke has ended but while the outer one is open, so it still belongs
  // to the same step: the one undo below removes (7,7) and (7,8) together.
  EXPECT_TRUE(editor.apply(paint({7, 8})));
  editor.end_stroke();
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.draft(), base_draft());

  // Painted and erased back within one drag: nothing to undo.
  TrackEditor back(base_draft());
  back.begin_stroke();
  EXPECT_TRUE(back.apply(paint({7, 7})));
  // Both edits are accepted, because each changes the draft at its moment. It is the stroke as a
  // whole that comes to nothing and is dropped when it ends.
  EXPECT_TRUE(back.apply({.kind = EditKind::SET_OBSTACLE, .cell = {7, 7}, .on = false}));
  back.end_stroke();
  EXPECT_FALSE(back.can_undo());
  EXPECT_EQ(back.draft(), base_draft());
}

// An undo in the middle of a drag closes the stroke first and then takes it back whole.
TEST(TrackEditor, UndoEndsAStrokeLeftOpen) {
  TrackEditor editor(base_draft());
  // A step made before the stroke, to show that the undo stops at the stroke's beginning and does
  // not run on into older steps.
  EXPECT_TRUE(editor.apply({.kind = EditKind::SET_LOOP, .on = false}));
  editor.begin_stroke();
  EXPECT_TRUE(editor.apply(paint({7, 7})));
  EXPECT_TRUE(editor.apply(paint({7, 8})));
  EXPECT_TRUE(editor.can_undo());
  ASSERT_TRUE(editor.undo());  // both cells of the open stroke
  TrackDraft loop_off = base_draft();
  loop_off.loop_enabled = false;
  EXPECT_EQ(editor.draft(), loop_off);
  editor.end_stroke();  // already ended: changes nothing
  // The loop setting was still there as a step, so the late end_stroke neither removed it nor
  // added an empty one in front.
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.draft(), base_draft());
}

TEST(TrackEditor, StepsUndoInTurnAndANewEditClearsRedo) {
  TrackEditor editor(base_draft());
  // The phases go from A, B to A, new, B; the new one gets a start; it moves to the front, giving
  // new, A, B; deleting index 2 removes B. Each index counts in the list as the edits before left
  // it, so undoing out of order would put things in the wrong phase.
  const std::vector<Edit> edits = {
      {.kind = EditKind::ADD_PHASE, .phase = 1},
      {.kind = EditKind::SET_START, .phase = 1, .cell = {2, 3}},
      {.kind = EditKind::MOVE_PHASE, .phase = 1, .number = 0},
      {.kind = EditKind::DELETE_PHASE, .phase = 2},
  };
  // seen[i] is the draft after i edits, so seen[0] is the base draft and there is one entry more
  // than there are edits.
  std::vector<TrackDraft> seen = {editor.draft()};
  for (const Edit& e : edits) {
    ASSERT_TRUE(editor.apply(e));
    seen.push_back(editor.draft());
  }
  // Counts down to 1 and compares with the entry below. The index is unsigned, so the loop has to
  // stop before it passes zero.
  for (std::size_t i = seen.size() - 1; i > 0; --i) {
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.draft(), seen[i - 1]) << i;
  }
  // With the history used up, undo reports false.
  EXPECT_FALSE(editor.undo());
  const int revision = editor.revision();
  ASSERT_TRUE(editor.redo());
  ASSERT_TRUE(editor.redo());
  // Two of the four edits are redone: the phase is added and has its start, but is not yet moved.
  EXPECT_EQ(editor.draft(), seen[2]);
  EXPECT_GT(editor.revision(), revision);

  EXPECT_TRUE(editor.can_redo());
  // Made while two steps could still be redone. Those were recorded against a draft that no longer
  // exists after this edit, so they are discarded.
  EXPECT_TRUE(editor.apply({.kind = EditKind::SET_LOOP, .on = false}));
  EXPECT_FALSE(editor.can_redo());
  EXPECT_FALSE(editor.redo());
  ASSERT_TRUE(editor.undo());
  // The new edit took its place right after the second step, and undoing it returns there.
  EXPECT_EQ(editor.draft(), seen[2]);
}

TEST(TrackEditor, ReplaceBeginsANewHistory) {
  TrackEditor editor;
  // Applied and undone so that a step waits to be redone; otherwise the check that replace clears
  // redo would pass on an empty history.
  EXPECT_TRUE(editor.apply(paint({1, 1})));
  ASSERT_TRUE(editor.undo());
  const int revision = editor.revision();
  editor.replace(base_draft());
  EXPECT_EQ(editor.draft(), base_draft());
  // The revision goes on rising instead of starting again at 0, so the new draft cannot be taken
  // for the old one by its revision.
  EXPECT_GT(editor.revision(), revision);
  EXPECT_FALSE(editor.can_undo());
  EXPECT_FALSE(editor.can_redo());
}

// A phase carrying megabytes of members of its own: painting it never copies them, a copy of it
// that no code could carry is refused, and the record of its steps stays within its budget.
TEST(TrackEditor, LargePhasesKeepTheirMembersAndTheHistoryItsBudget) {
  const std::size_t big = 4 * 1024 * 1024;
  TrackDraft draft = base_draft();
  // The blob is put together as valid JSON, a single member holding 4 MiB of text.
  draft.phases[0].extra_members = R"({"blob":")" + std::string(big, 'x') + R"("})";
  TrackEditor editor(draft);
  // A copy would bring the blobs to 8 MiB in one track. The same edit on the small base draft is
  // accepted, so size is what refuses it here.
  EXPECT_FALSE(editor.apply({.kind = EditKind::DUPLICATE_PHASE, .phase = 0}));
  EXPECT_TRUE(editor.apply(paint({7, 7})));
  // Painting leaves the large members untouched, and the undo below must restore the draft without
  // them being lost.
  EXPECT_EQ(editor.draft().phases[0].extra_members, draft.phases[0].extra_members);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.draft(), draft);

  // Long descriptions written over one another: each step holds two of them.
  const std::size_t long_text = 1024 * 1024;
  const int rounds = 48;
  for (int i = 0; i < rounds; ++i) {
    // The letters alternate, since writing the same description again would change nothing and be
    // refused. Round 1 writes "a", round 2 "b", and so on to "b" in round 48.
    ASSERT_TRUE(editor.apply({.kind = EditKind::SET_DESCRIPTION,
                              .text = std::string(long_text, static_cast<char>('a' + i % 2))}));
  }
  std::size_t undone = 0;
  while (editor.undo()) ++undone;
  // A step keeps the text before and the text after, 2 MiB here, so the steps kept must fit in the
  // budget at that price.
  EXPECT_LE(undone * 2 * long_text, EDITOR_UNDO_BYTES);
  // The other side of the bound: two more steps would not have fitted, so the history is not cut
  // much shorter than the budget allows. The spare step leaves room for the small things a step
  // stores besides its texts.
  EXPECT_GT((undone + 2) * 2 * long_text, EDITOR_UNDO_BYTES);
  // Back to the text written before the oldest step kept (the 48th is "b").
  const char oldest_before = (rounds - static_cast<int>(undone)) % 2 == 0 ? 'b' : 'a';
  // For example, with 20 steps kept the oldest is round 29, and undoing it shows the text of round
  // 28, which is even and so "b". This needs a budget that drops at least one round; otherwise the
  // undo would end at the first description. Comparing inside EXPECT_TRUE keeps a failure from
  // printing two texts of 1 MiB.
  EXPECT_TRUE(editor.draft().description == std::string(long_text, oldest_before));
}

// The limit on the number of steps, as opposed to the limit on their bytes: these edits are tiny,
// so the count is reached first.
TEST(TrackEditor, UndoGoesBackAsFarAsItsLimit) {
  TrackEditor editor(base_draft());
  const Cell c{10, 10};
  // One toggle more than the history holds, so exactly the first is pushed out.
  for (std::size_t i = 0; i < EDITOR_UNDO_LIMIT + 1; ++i) {
    ASSERT_TRUE(editor.apply({.kind = EditKind::TOGGLE_OBSTACLE, .cell = c}));
  }
  std::size_t undone = 0;
  while (editor.undo()) ++undone;
  EXPECT_EQ(undone, EDITOR_UNDO_LIMIT);
  // The oldest toggle is forgotten: an odd count of them leaves the obstacle in place.
  TrackDraft one_toggle = base_draft();
  // The first toggle put the obstacle there and can no longer be undone. Undoing the rest
  // therefore ends just after it and not at the base draft.
  one_toggle.phases[0].obstacles.push_back(c);
  EXPECT_EQ(editor.draft(), one_toggle);
}

}  // namespace vc_editor_edit_test
