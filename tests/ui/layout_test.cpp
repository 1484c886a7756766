// The two layouts: which one a window gets, where the board and the HUD rows stand, and how every
// screen's content block is centred in the window.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "i18n/i18n.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/recording_canvas.hpp"

namespace {

using vc_ui_test::UiGame;

// Board size in pixels, from the game's own grid constants, so the desktop checks follow a change
// of grid or cell size. At 680 wide, a 1001-wide window leaves (1001 - 680) / 2 = 160.5 on each
// side.
constexpr double BOARD_W = GRID_W * CELL_SIZE;
constexpr double BOARD_H = GRID_H * CELL_SIZE;

// To the nearest whole pixel, halves away from zero.
double half_away(double v) {
  // Negative values are mirrored, rounded and mirrored back, because floor(v + 0.5) alone sends
  // negative halves towards zero: -0.5 gives -floor(1.0) = -1 here, where the plain form gives 0.
  // Positive halves go up, 0.5 to 1.
  return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

// ---- Choice of layout and the board --------------------------------------------------------

struct ModeCase {
  double w, h;
  // Held as an int because "no override" has no LayoutMode value; the forced cases cast the enum,
  // and PrintTo takes any value from 0 up as forced.
  int override_mode;  // -1: none
  LayoutMode expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModeCase; without it a failing case is printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h << (c.override_mode >= 0 ? " forced" : "");
}

class LayoutModeTest : public ::testing::TestWithParam<ModeCase> {};

// The override is set before the resize, so that it is already in force when the new window size
// is handled. The desktop board is expected at the exact centre, halves kept, unlike the content
// blocks below, which are rounded to whole pixels. The portrait board has a fixed corner whatever
// the window: 1600x900 forced upright still expects 24, 130.
TEST_P(LayoutModeTest, WindowShapeOrOverrideChoosesTheLayoutAndPlacesTheBoard) {
  const ModeCase c = GetParam();
  UiGame g;
  g.main.layout_mode_override = c.override_mode;
  g.resize(c.w, c.h);
  EXPECT_EQ(g.main.layout_mode, c.expected) << layout_mode_name(g.main.layout_mode);
  if (c.expected == LayoutMode::DESKTOP) {
    EXPECT_DOUBLE_EQ(g.main.board_offset_x, (c.w - BOARD_W) / 2.0);
    EXPECT_DOUBLE_EQ(g.main.board_offset_y, (c.h - BOARD_H) / 2.0);
  } else {
    EXPECT_DOUBLE_EQ(g.main.board_offset_x, 24.0);
    EXPECT_DOUBLE_EQ(g.main.board_offset_y, 130.0);
  }
}

// The first two cases pin the boundary: one pixel more of width than height turns the layout to
// desktop. The forced cases each use a window whose shape alone would give the other layout, so
// they fail if the override is ignored.
INSTANTIATE_TEST_SUITE_P(
    LayoutWindows, LayoutModeTest,
    ::testing::Values(
        ModeCase{1000, 1000, -1, LayoutMode::PORTRAIT},  // square is upright
        ModeCase{1001, 1000, -1, LayoutMode::DESKTOP},   // board at x = 160.5
        ModeCase{1601, 1101, -1, LayoutMode::DESKTOP},   // halves on both axes
        ModeCase{720, 1280, -1, LayoutMode::PORTRAIT},
        ModeCase{720, 1280, static_cast<int>(LayoutMode::DESKTOP), LayoutMode::DESKTOP},
        ModeCase{1600, 900, static_cast<int>(LayoutMode::PORTRAIT), LayoutMode::PORTRAIT}));

// ---- Centring of the screens' content --------------------------------------------------------

struct Block {
  const char* name;
  // A pointer to member, since the widgets exist only once a UiGame has built its Main; the table
  // can then be shared by every window size.
  Column* Main::*column;
  // The size the block is centred by, not one read back from the column. If a screen's content
  // height changes, its entry must change too, as the expected corner moves by half the
  // difference.
  double w, h;
};

// Heights larger than the window are wanted here: options, 1106 high in a window of 1001, gives
// (1001 - 1106) / 2 = -52.5, expected at -53.
const Block BLOCKS[] = {
    {"menu", &Main::menu_column, 400, 884},
    {"about", &Main::about_column, 600, 980},
    {"donate", &Main::donate_column, 600, 880},
    {"options", &Main::options_column, 600, 1106},
    {"debug", &Main::debug_column, 600, 738},
    {"game_over", &Main::game_over_column, 400, 500},
    {"name_entry", &Main::name_entry_column, 400, 360},
    {"track_import", &Main::track_import_column, 600, 760},
};

struct Piece {
  const char* name;
  // A function rather than a pointer to member, because the pieces are members of different widget
  // types; each lambda captures nothing and converts its member to Widget*.
  Widget* (*get)(const Main&);
  // Offset from the top left corner of a 720x1230 block that the scores, tracks and track detail
  // screens share.
  double dx, dy;
};

// The names do more than label failures: the narrow-window test below picks its pieces by the
// prefix "scores", so renaming those entries would leave its loop with nothing to check.
const Piece PIECES[] = {
    {"scores title", [](const Main& m) -> Widget* { return m.scores_title_row; }, 0, 50},
    {"scores list", [](const Main& m) -> Widget* { return m.scores_list; }, 40, 130},
    {"scores back", [](const Main& m) -> Widget* { return m.scores_back; }, 230, 1150},
    {"tracks title", [](const Main& m) -> Widget* { return m.tracks_title_row; }, 0, 50},
    {"tracks import", [](const Main& m) -> Widget* { return m.tracks_import_button; }, 160, 130},
    {"tracks list", [](const Main& m) -> Widget* { return m.tracks_list; }, 40, 220},
    {"tracks back", [](const Main& m) -> Widget* { return m.tracks_back; }, 230, 1150},
    {"detail title", [](const Main& m) -> Widget* { return m.track_detail_title_row; }, 0, 50},
    {"detail play", [](const Main& m) -> Widget* { return m.track_play_button; }, 230, 130},
    {"detail list", [](const Main& m) -> Widget* { return m.track_detail_list; }, 40, 230},
    {"detail delete", [](const Main& m) -> Widget* { return m.track_delete_button; }, 160, 1035},
    {"detail back", [](const Main& m) -> Widget* { return m.track_detail_back; }, 230, 1130},
};

struct WindowSize {
  double w, h;
};

void PrintTo(const WindowSize& s, std::ostream* os) {
  *os << s.w << "x" << s.h;
}

class LayoutCentringTest : public ::testing::TestWithParam<WindowSize> {};

// Compares pos_x and pos_y straight after construction, without opening any screen, so every block
// must have its place before it is first shown. What reaches the screen is checked through rect in
// the tests that follow.
TEST_P(LayoutCentringTest, ContentBlocksAreCentredWithHalvesAwayFromZero) {
  const WindowSize s = GetParam();
  UiGame g(s.w, s.h);
  for (const Block& b : BLOCKS) {
    const Column* column = g.main.*b.column;
    // Fatal, since the next lines read through the pointer.
    ASSERT_NE(column, nullptr) << b.name;
    EXPECT_EQ(column->pos_x, half_away((s.w - b.w) / 2.0)) << b.name;
    EXPECT_EQ(column->pos_y, half_away((s.h - b.h) / 2.0)) << b.name;
  }
  // The corner is rounded once and whole offsets are added to it, so the pieces keep their
  // distances in every window. At 721x1281 the corner is 0.5, 25.5, rounded to 1, 26, and the
  // scores list is expected at 41, 156.
  const double ox = half_away((s.w - 720.0) / 2.0), oy = half_away((s.h - 1230.0) / 2.0);
  for (const Piece& p : PIECES) {
    const Widget* w = p.get(g.main);
    ASSERT_NE(w, nullptr) << p.name;
    EXPECT_EQ(w->pos_x, ox + p.dx) << p.name;
    EXPECT_EQ(w->pos_y, oy + p.dy) << p.name;
  }
}

// Odd differences on both axes, one a negative half (600-wide blocks in a 599-wide window).
INSTANTIATE_TEST_SUITE_P(LayoutWindows, LayoutCentringTest,
                         ::testing::Values(WindowSize{720, 1280}, WindowSize{721, 1281},
                                           WindowSize{599, 1279}, WindowSize{1501, 1001}));

TEST(LayoutCentringOnScreenTest, MenuColumnStandsAtTheRoundedCentre) {
  for (const double w : {720.0, 721.0}) {
    UiGame g(w, 1280);
    g.layout();
    EXPECT_EQ(g.main.menu_column->rect.x, half_away((w - 400) / 2.0)) << "window " << w;
    EXPECT_EQ(g.main.menu_column->rect.y, half_away((1280 - 884) / 2.0)) << "window " << w;
  }
}

// A site with the editor's page: its button stands under the import button, the list starts
// below it and ends where it ended before, above Back; a press leaves for the page. Without the
// page there is no such button and the list keeps its place.
TEST(LayoutCentringOnScreenTest, TracksScreenMakesRoomForTheEditorPageButton) {
  const double ox = half_away((721 - 720.0) / 2.0), oy = half_away((1281 - 1230.0) / 2.0);
  UiGame plain(721, 1281);
  ASSERT_TRUE(plain.press("menu_tracks"));
  EXPECT_EQ(plain.shown("tracks_editor"), nullptr);
  EXPECT_EQ(plain.main.tracks_list->rect.y, oy + 220);
  // Taken from the game without the page and compared with the other game's list below, so the
  // check needs no fixed height for the list.
  const double list_bottom = plain.main.tracks_list->rect.y + plain.main.tracks_list->rect.h;

  UiGame web(721, 1281, VC_SOURCE_DIR, /*editor_page=*/true);
  ASSERT_TRUE(web.press("menu_tracks"));
  const Widget* editor = web.shown("tracks_editor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text_content(), web.text("tracks_editor"));
  EXPECT_EQ(editor->rect.x, ox + 160);
  EXPECT_EQ(editor->rect.y, oy + 210);
  const Widget* import = web.shown("tracks_import_new");
  ASSERT_NE(import, nullptr);
  EXPECT_GE(editor->rect.y, import->rect.y + import->rect.h);
  const Widget* list = web.main.tracks_list;
  // The list starts 80 lower than in the plain game, at 326 instead of 246, and its bottom must
  // not move, so it has to give up those 80 pixels of height.
  EXPECT_EQ(list->rect.y, oy + 300);
  EXPECT_GE(list->rect.y, editor->rect.y + editor->rect.h);
  EXPECT_EQ(list->rect.y + list->rect.h, list_bottom);
  EXPECT_LE(list_bottom, web.shown("btn_back")->rect.y);

  // By keys: Tab shows the focus on the import button, Down moves it to the editor's.
  for (const Key k : {Key::TAB, Key::DOWN}) {
    // Each key goes through handle_input and is followed by a layout, so Down acts on the tree as
    // it stands after Tab.
    InputEvent ev;
    ev.type = InputType::KEY_PRESS;
    ev.key = k;
    web.main.handle_input(ev);
    web.layout();
  }
  ASSERT_NE(web.main.ui->focused(), nullptr);
  EXPECT_EQ(web.main.ui->focused()->id, "tracks_editor");

  // Moving the focus to the button must not open the page; only the press raises the count.
  EXPECT_EQ(web.platform.editor_page_opened, 0);
  ASSERT_TRUE(web.press("tracks_editor"));
  EXPECT_EQ(web.platform.editor_page_opened, 1);
  EXPECT_EQ(plain.platform.editor_page_opened, 0);
}

TEST(LayoutCentringOnScreenTest, ScoresBlockOverflowsANarrowWindowOnBothSides) {
  UiGame g(600, 1280);
  ASSERT_TRUE(g.press("menu_scores"));
  // The corner is at -60, 25. The block's right edge is then at 660, 60 past the window, which is
  // the equality checked below.
  const double ox = half_away((600 - 720) / 2.0), oy = half_away((1280 - 1230) / 2.0);
  EXPECT_LT(ox, 0);
  EXPECT_EQ(ox + 720 - 600, -ox);  // the same overflow on the right
  for (const Piece& p : PIECES) {
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    if (std::string(p.name).rfind("scores", 0) != 0) continue;
    const Widget* w = p.get(g.main);
    EXPECT_EQ(w->rect.x, ox + p.dx) << p.name;
    EXPECT_EQ(w->rect.y, oy + p.dy) << p.name;
  }
}

// ---- HUD rows ---------------------------------------------------------------------------------

// A game in play with every HUD row showing: levels on, autoplay on, ghost mode running.
void show_every_row(UiGame& g) {
  // Set before the press that starts the game, so that the game begins with levels on. Ghost mode
  // is then switched on by hand, flag and timer together, and the labels are refreshed before the
  // layout so that the rows are placed with their final contents. The function returns void
  // because ASSERT_TRUE needs that.
  g.main.options.levels_enabled = true;
  ASSERT_TRUE(g.press("menu_autoplay"));
  g.main.mutable_round().phase_mode_active = true;
  g.main.mutable_round().start_timer(g.main.mutable_round().phase_mode_timer);
  g.main._update_score_label();
  g.layout();
}

TEST(LayoutHudTest, PortraitRowsStandWhereTheLayoutPutsThem) {
  const double W = 800, H = 1300;
  UiGame g(W, H);
  show_every_row(g);
  ASSERT_EQ(g.main.layout_mode, LayoutMode::PORTRAIT);
  struct Expected {
    Row* row;
    double x, y;
  };
  const Main& m = g.main;
  // The rows on the right end 20 pixels from the window's edge: 800 - 180 + 160 = 780 for level
  // and score, 800 - 240 + 220 = 780 for autoplay.
  for (const Expected& e : {Expected{m.level_row, W - 180, 26}, Expected{m.line2_left_row, 20, 80},
                            Expected{m.score_row, W - 180, 80}, Expected{m.speed_row, 20, 1166},
                            Expected{m.autoplay_row, W - 240, 1166}}) {
    ASSERT_TRUE(e.row->is_visible_in_tree()) << e.row->id;
    EXPECT_EQ(e.row->rect.x, e.x) << e.row->id;
    EXPECT_EQ(e.row->rect.y, e.y) << e.row->id;
  }
  // In this layout the statuses sit in the second line, so their own rows stay hidden even with
  // ghost mode running.
  EXPECT_FALSE(m.door_status_row->is_visible_in_tree());
  EXPECT_FALSE(m.effect_status_row->is_visible_in_tree());
  // Fixed-size rows hold their contents against the right edge.
  for (Row* row : {m.level_row, m.score_row, m.autoplay_row}) {
    // Only the last child is compared: its right edge must meet the row's, whatever the width of
    // the texts.
    const Widget& last = *row->children.back();
    EXPECT_DOUBLE_EQ(last.rect.x + last.rect.w, row->rect.x + row->rect.w) << row->id;
  }
  EXPECT_EQ(m.level_row->min_size.w, 160);
  EXPECT_EQ(m.score_row->min_size.w, 160);
  EXPECT_EQ(m.autoplay_row->min_size.w, 220);
  // The second line shows the effect status first and the door status after it.
  std::vector<Widget*> line2;
  for (const auto& child : m.line2_left_row->children) line2.push_back(child.get());
  const std::vector<Widget*> order{m.effect_status_icon, m.effect_status_label, m.door_status_icon,
                                   m.door_status_label};
  EXPECT_EQ(line2, order);
}

TEST(LayoutHudTest, DesktopRowsStackAtTheLeft) {
  UiGame g(1600, 1100);
  show_every_row(g);
  ASSERT_EQ(g.main.layout_mode, LayoutMode::DESKTOP);
  const Main& m = g.main;
  // Matched by index with ys, so both lists must keep the same order. After the score row the step
  // is 40, the height of a row.
  const std::vector<Row*> rows{m.score_row, m.door_status_row, m.effect_status_row, m.speed_row,
                               m.autoplay_row};
  const double ys[] = {30, 80, 120, 160, 200};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row* row = rows[i];
    ASSERT_TRUE(row->is_visible_in_tree()) << row->id;
    EXPECT_EQ(row->rect.x, 40) << row->id;
    EXPECT_EQ(row->rect.y, ys[i]) << row->id;
    EXPECT_EQ(row->rect.w, 320) << row->id;
    EXPECT_EQ(row->min_size.w, 320) << row->id;
    EXPECT_EQ(row->min_size.h, 40) << row->id;
    EXPECT_EQ(row->children.front()->rect.x, 40) << row->id << ": contents aligned to the left";
  }
  EXPECT_FALSE(m.level_row->is_visible_in_tree());
  // Each status has to belong to its own row here, where portrait puts all four widgets in the
  // second line.
  EXPECT_EQ(m.door_status_icon->parent, m.door_status_row);
  EXPECT_EQ(m.door_status_label->parent, m.door_status_row);
  EXPECT_EQ(m.effect_status_icon->parent, m.effect_status_row);
  EXPECT_EQ(m.effect_status_label->parent, m.effect_status_row);
}

// Goes there and back because the widgets change parents on each change of layout. Comparing the
// whole child list catches a lost, doubled or reordered widget, and the empty status rows show
// that nothing stayed behind.
TEST(LayoutHudTest, ResizingMovesTheStatusesBetweenRowsAndBack) {
  UiGame g(720, 1280);
  show_every_row(g);
  g.resize(1600, 1100);
  g.resize(720, 1280);
  const Main& m = g.main;
  std::vector<Widget*> line2;
  for (const auto& child : m.line2_left_row->children) line2.push_back(child.get());
  const std::vector<Widget*> order{m.effect_status_icon, m.effect_status_label, m.door_status_icon,
                                   m.door_status_label};
  EXPECT_EQ(line2, order);
  EXPECT_TRUE(m.door_status_row->children.empty());
  EXPECT_TRUE(m.effect_status_row->children.empty());
  EXPECT_FALSE(m.door_status_row->is_visible_in_tree());
  EXPECT_FALSE(m.effect_status_row->is_visible_in_tree());
}

// The rows stay under the game-over panel with their last texts: a resize to the other layout
// gives them that layout's form at once, as a game ended in that layout shows them.
TEST(LayoutHudTest, AResizeUnderTheGameOverPanelGivesTheHudTheNewLayoutsTexts) {
  struct Case {
    const char* name;
    double from_w, from_h, to_w, to_h;
  };
  const Case cases[] = {{"wide to tall", 1600, 1100, 720, 1280},
                        {"tall to wide", 720, 1280, 1600, 1100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiGame resized(c.from_w, c.from_h);
    resized.die_in_game();
    resized.resize(c.to_w, c.to_h);
    // The reference is a second game that ended in the target layout, so no text is written out
    // here.
    UiGame there(c.to_w, c.to_h);
    there.die_in_game();
    ASSERT_TRUE(resized.main.score_label->is_visible_in_tree());
    EXPECT_EQ(resized.main.score_label->text(), there.main.score_label->text());
    EXPECT_EQ(resized.main.speed_label->text(), there.main.speed_label->text());
    // Keeps the equality above from passing trivially: the speed text must also differ from that
    // of a new game in the starting layout.
    EXPECT_NE(resized.main.speed_label->text(),
              UiGame(c.from_w, c.from_h).main.speed_label->text());
  }
}

// ---- Menu columns and titles ------------------------------------------------------------------

// However long one translation, the buttons of a menu column share one width, its widest one's,
// and stay inside the window.
TEST(LayoutColumnTest, EveryButtonOfAMenuColumnTakesTheWidestOnesWidthInEveryLanguage) {
  for (std::string_view locale : I18n::LOCALES) {
    SCOPED_TRACE(std::string(locale));
    // A new game for each language, so nothing carries over from the one before.
    UiGame g;
    g.main.i18n.set_locale(std::string(locale));
    g.main._rebuild_ui_for_locale();
    // Run before the layout, because a rebuild asked for by a click shows only after
    // after_event(), as NavLanguageTest checks.
    g.main.after_event();
    // Lays out the menu while it is still on screen; die_in_game() then leaves it for the
    // game-over panel, and the loop below reads the rects of both columns.
    g.layout();
    g.die_in_game();
    for (Column* column : {g.main.menu_column, g.main.game_over_column}) {
      std::vector<Widget*> buttons;
      for (const auto& child : column->children) {
        // Leaves out titles and other children that are not buttons, which are free to have
        // another width.
        if (dynamic_cast<Button*>(child.get())) buttons.push_back(child.get());
      }
      // Also guarantees that buttons.front() exists.
      ASSERT_GE(buttons.size(), 4u);
      double widest = 0;
      for (Widget* b : buttons) {
        // The expected width comes from the buttons' own measure, so it follows the translation
        // and needs no number per language.
        widest = std::max(widest, b->measure(g.metrics, 720).w);
      }
      for (const Widget* b : buttons) {
        EXPECT_EQ(b->rect.w, widest) << b->id;
        EXPECT_EQ(b->rect.x, buttons.front()->rect.x) << b->id;
        EXPECT_GE(b->rect.x, 0) << b->id;
        EXPECT_LE(b->rect.x + b->rect.w, 720) << b->id;
      }
    }
  }
}

// The developer screen's title stands beside its icon, on one line in every language: a title too
// long for that is set a little smaller rather than wrapped.
TEST(LayoutColumnTest, TheDeveloperTitleStandsBesideItsIconOnOneLine) {
  for (std::string_view locale : I18n::LOCALES) {
    SCOPED_TRACE(std::string(locale));
    UiGame g;
    g.main.i18n.set_locale(std::string(locale));
    g.main._rebuild_ui_for_locale();
    g.main.after_event();
    g.main._set_screen(AppState::DEBUG);
    g.layout();
    Widget& row = *g.main.debug_column->children.front();
    ASSERT_EQ(row.children.size(), 2u);
    const Widget& icon = *row.children[0];
    Widget& title = *row.children[1];
    // Drawing the title alone gives one recorded operation per line of text, so a single operation
    // means it did not wrap.
    RecordingCanvas canvas;
    title.draw(canvas);
    ASSERT_EQ(canvas.ops().size(), 1u) << "the title takes more than one line";
    const RecordingCanvas::Op& text = canvas.ops().front();
    EXPECT_EQ(text.text, g.text("debug_title"));
    EXPECT_NEAR(text.a, icon.rect.x + icon.rect.w + 12, 0.5);
    // The title may shrink to fit, but not below 35; the check after it measures the text at the
    // size really drawn, with half a pixel of tolerance.
    EXPECT_GE(text.font_size, 35);
    EXPECT_LE(text.a + g.metrics.text_width(text.text, text.font_size),
              row.rect.x + row.rect.w + 0.5);
  }
}

}  // namespace
