// The game-over panel and the record prompt stand over the board: in every language their content
// is drawn on a card in the board's colours, all but opaque, with rounded corners, that holds
// every text and button of the panel and stays inside the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "i18n/i18n.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/colors.hpp"
#include "ui/recording_canvas.hpp"

namespace panel_card_test {
namespace {

using Op = RecordingCanvas::Op;

struct Drawn {
  Rect card;              // the bounds of the card's fill
  std::size_t first = 0;  // the index of its first op
  bool rounded = false;   // its top strip is narrower than its middle
  std::vector<Op> after;  // every op drawn after it
};

// The card: the ops in the board's colour blended at the card's alpha, and what follows them.
Drawn find_card(const std::vector<Op>& ops) {
  Drawn d;
  bool seen = false;
  double top_w = 0, widest = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::size_t last = 0;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Op& op = ops[i];
    if (op.kind != Op::RECT || !(op.color == BOARD_BG) || op.alpha >= 1.0f) continue;
    if (!seen) {
      d.first = i;
      x0 = op.a, y0 = op.b, x1 = op.a + op.c, y1 = op.b + op.d;
      top_w = op.c;
      seen = true;
    }
    x0 = std::min(x0, op.a), y0 = std::min(y0, op.b);
    x1 = std::max(x1, op.a + op.c), y1 = std::max(y1, op.b + op.d);
    widest = std::max(widest, op.c);
    last = i;
  }
  if (!seen) return d;
  d.card = {x0, y0, x1 - x0, y1 - y0};
  d.rounded = top_w < widest;
  d.after.assign(ops.begin() + static_cast<std::ptrdiff_t>(last) + 1, ops.end());
  return d;
}

bool inside(const Rect& outer, double x, double y, double w, double h) {
  return x >= outer.x && y >= outer.y && x + w <= outer.x + outer.w && y + h <= outer.y + outer.h;
}

TEST(PanelCardTest, ThePanelsOverTheBoardStandOnACardInEveryLanguage) {
  struct Shown {
    const char* name;
    Column* Main::*column;
    void (*open)(vc_ui_test::UiGame&);
  };
  const Shown panels[] = {
      {"game over", &Main::game_over_column, [](vc_ui_test::UiGame& g) { g.die_in_game(); }},
      {"record prompt", &Main::name_entry_column,
       [](vc_ui_test::UiGame& g) {
         g.main._on_start_game_pressed();
         g.main._prompt_new_record(57, 3, true, true);
         g.layout();
       }},
  };
  for (std::string_view locale : I18n::LOCALES) {
    for (const Shown& p : panels) {
      SCOPED_TRACE(std::string(locale) + " " + p.name);
      vc_ui_test::UiGame g;
      g.main.i18n.set_locale(std::string(locale));
      g.main._rebuild_ui_for_locale();
      g.main.after_event();
      g.layout();
      p.open(g);
      const Column* column = g.main.*p.column;
      ASSERT_TRUE(column && column->is_visible_in_tree());

      RecordingCanvas canvas;
      g.main.ui->draw(canvas);
      const Drawn d = find_card(canvas.ops());
      ASSERT_GT(d.card.w, 0) << "no card";
      EXPECT_TRUE(d.rounded);
      EXPECT_TRUE(inside({0, 0, 720, 1280}, d.card.x, d.card.y, d.card.w, d.card.h));
      // Every text, icon and button of the panel is drawn after the card and on it.
      // A text cut by a clip (the name field's) is seen only inside it.
      int on_card = 0;
      std::vector<Rect> clips;
      for (const Op& op : d.after) {
        if (op.kind == Op::PUSH_CLIP) clips.push_back({op.a, op.b, op.c, op.d});
        if (op.kind == Op::POP_CLIP && !clips.empty()) clips.pop_back();
        if (op.kind == Op::TEXT) {
          double x0 = op.a, y0 = op.b;
          double x1 = x0 + g.metrics.text_width(op.text, op.font_size);
          double y1 = y0 + g.metrics.line_height(op.font_size);
          for (const Rect& c : clips) {
            x0 = std::max(x0, c.x), y0 = std::max(y0, c.y);
            x1 = std::min(x1, c.x + c.w), y1 = std::min(y1, c.y + c.h);
          }
          EXPECT_TRUE(inside(d.card, x0, y0, x1 - x0, y1 - y0)) << op.text;
          ++on_card;
        } else if (op.kind == Op::RECT || op.kind == Op::IMAGE) {
          EXPECT_TRUE(inside(d.card, op.a, op.b, op.c, op.d)) << op.text;
        }
      }
      EXPECT_GE(on_card, 4);
    }
  }
}

}  // namespace
}  // namespace panel_card_test
