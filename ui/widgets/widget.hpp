// The widget toolkit's base: a retained tree of widgets that measure and draw themselves through
// TextMetrics and Canvas, and containers that lay their children out.
//
// Sizes: a widget is as large as its content needs and never smaller than its minimum size.
// Positions: children of rows and columns are placed by their container; children of a panel
// (and of the root) stand at their own `pos`, relative to the panel. A change of any property that
// affects the layout marks the tree dirty; the root lays it out again before the next drawing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/input_event.hpp"
#include "ui/canvas.hpp"

struct Size {
  double w = 0, h = 0;
};

enum class Align { BEGIN, CENTER, END };

class Button;

class Widget {
 public:
  virtual ~Widget() = default;
  Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // A short name of the widget kind ("Button", "Label", ...), for tools and tests.
  virtual const char* type_name() const { return "Widget"; }

  // The size the widget wants when `avail_w` is the width it may take (for wrapping).
  virtual Size measure(TextMetrics& m, double avail_w);
  // Takes the given rectangle and places the children inside it.
  virtual void arrange(TextMetrics& m, const Rect& r);
  virtual void draw(Canvas& c);
  // Pointer events reach the widget that was hit; true when it took the event.
  virtual bool on_pointer(const InputEvent& ev) {
    (void)ev;
    return false;
  }
  // Keys and typed text reach the focused widget; true when it took the event.
  virtual bool on_key(const InputEvent& ev) {
    (void)ev;
    return false;
  }
  // Whether a press on this widget belongs to it (buttons, fields, panels, scroll areas).
  virtual bool takes_pointer() const { return false; }
  virtual bool takes_focus() const { return false; }
  // The visible text of the widget, for tools and tests ("" when it has none).
  virtual std::string text_content() const { return {}; }

  template <class W, class... Args>
  W* add(Args&&... args) {
    auto w = std::make_unique<W>(std::forward<Args>(args)...);
    W* raw = w.get();
    adopt(std::move(w));
    return raw;
  }
  void adopt(std::unique_ptr<Widget> child);
  // Takes the child out of this widget (for moving it to another container).
  std::unique_ptr<Widget> release_child(Widget* child);
  // Moves this widget to the end of `new_parent`'s children unless it is already its child.
  void move_to(Widget* new_parent);

  void set_visible(bool v);
  void set_min_size(Size s);
  void set_pos(double x, double y);
  bool is_visible_in_tree() const;
  void mark_dirty();

  std::string id;
  bool visible = true;
  bool enabled = true;
  bool hovered = false;  // the mouse rests on it (kept by the root; buttons show it)
  Size min_size;
  double pos_x = 0, pos_y = 0;  // relative to the parent, for children of panels
  Rect rect;                    // where the last layout put it, in layout pixels
  Widget* parent = nullptr;
  std::vector<std::unique_ptr<Widget>> children;
  bool dirty = true;
};

// The first widget with this id in the tree of `root` (`root` included), depth first in drawing
// order; null when there is none or no root. With `shown_only`, a hidden widget and everything
// inside it are passed over. The one search of a widget by its id: the root, the screens, the
// tools and the tests all ask here.
Widget* find_widget(Widget* root, const std::string& id, bool shown_only = false);

// A card behind a box's content, so that nothing behind the box shows through its texts: a
// rounded rectangle reaching `pad` beyond the box on every side, edged in another colour. It takes
// no room in the layout.
struct Card {
  Color fill, edge;
  float alpha = 0.0f;  // 0: no card
  double pad = 0, radius = 0, edge_width = 0;
};

// Lays its visible children out left to right (Row) or top to bottom (Column), `spacing` apart,
// aligned along the main axis by `align` and centred across it.
class Box : public Widget {
 public:
  explicit Box(bool horizontal, double spacing = 0) : spacing(spacing), horizontal_(horizontal) {}
  const char* type_name() const override { return horizontal_ ? "Row" : "Column"; }
  Size measure(TextMetrics& m, double avail_w) override;
  void arrange(TextMetrics& m, const Rect& r) override;
  void draw(Canvas& c) override;
  // Where the card stands (the box's rectangle grown by its pad).
  Rect card_rect() const;

  Align align = Align::CENTER;
  double spacing;
  // A row of steps ("-", value, "+"): Left and Right with the focus on it press its first and
  // last button instead of moving the focus.
  bool arrow_steps = false;
  Card card;
  // A column of buttons in one width, its widest button's, so that a long translation of one
  // button widens them all and the column's edges stay straight (menus).
  bool even_buttons = false;

 private:
  bool horizontal_;
  std::vector<Size> child_sizes_;  // arrange's scratch, kept so a relayout allocates nothing
};

class Row : public Box {
 public:
  explicit Row(double spacing = 0) : Box(true, spacing) {}
};

class Column : public Box {
 public:
  explicit Column(double spacing = 0) : Box(false, spacing) {}
};

// A full-screen layer: its children stand at their own positions. It takes every press that
// lands on it, so nothing behind it (the board, the game) sees the press.
class Panel : public Widget {
 public:
  const char* type_name() const override { return "Panel"; }
  Size measure(TextMetrics& m, double avail_w) override;
  void arrange(TextMetrics& m, const Rect& r) override;
  void draw(Canvas& c) override;
  bool takes_pointer() const override { return opaque; }
  bool on_pointer(const InputEvent&) override { return opaque; }

  Color background{0.07f, 0.07f, 0.09f};
  float background_alpha = 1.0f;  // 0: no background at all
  bool opaque = true;             // false for the root layer, which lets presses through
  // The screen's keys: Escape (a gamepad's B) presses `back_button`; Enter presses
  // `enter_button` wherever the focus is, unless a text field has it. Null: the key does nothing.
  Button* back_button = nullptr;
  Button* enter_button = nullptr;
};
