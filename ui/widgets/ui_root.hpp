// The root of a widget tree: the full-window layer that holds every widget, and the one place
// where input meets widgets: hit testing of the topmost widget, pointer capture, scrolling by
// drag, keyboard focus and its navigation by keys (focus_nav.hpp), the mouse's hover. Events
// that no widget takes are left for the game.
//
// The focus ring shows once a focus key (from the keyboard or a gamepad) has been used, and
// hides again at the next press of a finger or the mouse. A screen opens with its first button
// focused; while the ring is hidden, the first Tab or arrow only shows where the focus is.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/widgets/widget.hpp"

class UiRoot {
 public:
  UiRoot();

  // The layer: a transparent panel the size of the window; presses on its empty parts go through.
  Panel& layer() { return *layer_; }
  void set_size(double w, double h);

  // Offers an event to the widgets; true when one of them took it.
  bool dispatch(const InputEvent& ev);

  // Lays the tree out again when something changed since the last layout.
  void layout_if_needed(TextMetrics& m);
  void draw(Canvas& c);
  // True when something changed since the last drawing.
  bool needs_redraw() const { return layer_->dirty || redraw_pending_; }

  void focus(Widget* w);
  // The focused widget, or null (also when it has left the tree since: a list built again).
  Widget* focused() const;
  bool focus_ring_shown() const { return focus_ring_; }
  void show_focus_ring(bool on);

  // The first widget with this id that is visible, else the first with this id, else null.
  Widget* find(const std::string& id) const;
  // The first visible widget with this id, or null.
  Widget* find_shown(const std::string& id) const;
  // Every visible widget, in drawing order.
  void visit_visible(const std::function<void(Widget&)>& fn) const;
  // Takes over where the mouse rests from the root this one replaces (the widgets built again in
  // another language): the button under it lights at once, as it was before.
  void follow_mouse_of(const UiRoot& old);
  // The same for the focus: the ring as it was, and the focus on the widget of the same id.
  void follow_focus_of(const UiRoot& old);

  // The topmost widget under a point that takes presses, or null.
  Widget* hit_test(double x, double y) const;

  static constexpr double DRAG_SCROLL_THRESHOLD = 12;
  static constexpr double FOCUS_RING_WIDTH = 4;
  static constexpr double STEP_ROW_RING_GAP = 6;  // the ring around a row of steps stands off it

 private:
  // Follows the screen shown: a new screen gets its first button focused, a focused widget that
  // left the tree is forgotten.
  void follow_screen();
  // A focus key that no focused widget took; true when it meant something on this screen.
  bool navigate(const InputEvent& ev);
  void draw_focus_ring(Canvas& c);

  std::unique_ptr<Panel> layer_;
  Widget* captured_ = nullptr;
  Widget* focused_ = nullptr;
  Panel* screen_ = nullptr;         // the screen the focus last followed
  bool focus_from_screen_ = false;  // the focus is where the screen opened, not moved by the player
  bool focus_given_ = false;        // focus() was called since the screen was last followed
  bool focus_ring_ = false;
  std::vector<Widget*> stops_;  // scratch for navigation
  double press_x_ = 0, press_y_ = 0;
  // Where the mouse was last seen; the widget under it is found again after every mouse event
  // and every layout, since widgets move and screens change under a mouse at rest.
  bool mouse_seen_ = false;
  double mouse_x_ = 0, mouse_y_ = 0;
  bool deliver(const InputEvent& ev);
  // Follows the mouse; true when the event was a pointer's.
  bool track_pointer(const InputEvent& ev);
  // Marks the widget under the mouse as hovered and every other one not (none after a touch:
  // fingers do not hover).
  void update_hover();
  bool redraw_pending_ = true;
};
