#include "ui/widgets/ui_root.hpp"

#include <cmath>

#include "ui/widgets/button.hpp"
#include "ui/widgets/focus_nav.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/text_edit.hpp"

namespace {

Widget* hit(Widget* w, double x, double y) {
  if (!w->visible) return nullptr;
  const bool clips = dynamic_cast<ScrollArea*>(w) != nullptr;
  if (clips && !w->rect.contains(x, y)) return nullptr;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    if (Widget* h = hit(it->get(), x, y)) return h;
  }
  if (w->takes_pointer() && w->rect.contains(x, y)) return w;
  return nullptr;
}

ScrollArea* enclosing_scroll(Widget* w) {
  for (Widget* p = w ? w->parent : nullptr; p; p = p->parent) {
    if (auto* s = dynamic_cast<ScrollArea*>(p)) return s;
  }
  return nullptr;
}

void set_focused_flag(Widget* w, bool on) {
  if (auto* le = dynamic_cast<LineEdit*>(w)) {
    le->focused = on;
    le->mark_dirty();
  } else if (auto* te = dynamic_cast<TextEdit*>(w)) {
    te->focused = on;
    te->mark_dirty();
  }
}

bool is_text_field(const Widget* w) {
  return dynamic_cast<const LineEdit*>(w) || dynamic_cast<const TextEdit*>(w);
}

bool press_if_shown(Button* b) {
  if (!b || !b->is_visible_in_tree() || !b->enabled) return false;
  b->activate();
  return true;
}

void visit(Widget& w, const std::function<void(Widget&)>& fn) {
  if (!w.visible) return;
  fn(w);
  for (auto& child : w.children) visit(*child, fn);
}

// Every widget, shown or not, so that none keeps a hover from a screen left behind.
void set_hover(Widget& w, const Widget* target, bool& changed) {
  const bool on = &w == target;
  if (w.hovered != on) {
    w.hovered = on;
    changed = true;
  }
  for (auto& child : w.children) set_hover(*child, target, changed);
}

}  // namespace

UiRoot::UiRoot() : layer_(std::make_unique<Panel>()) {
  layer_->opaque = false;
  layer_->background_alpha = 0.0f;
  layer_->id = "ui_canvas";
}

void UiRoot::set_size(double w, double h) {
  if (layer_->min_size.w == w && layer_->min_size.h == h) return;
  layer_->set_min_size({w, h});
}

void UiRoot::layout_if_needed(TextMetrics& m) {
  follow_screen();
  if (!layer_->dirty) return;
  layer_->arrange(m, {0, 0, layer_->min_size.w, layer_->min_size.h});
  redraw_pending_ = true;
  if (mouse_seen_) update_hover();
}

void UiRoot::draw(Canvas& c) {
  layer_->draw(c);
  draw_focus_ring(c);
  redraw_pending_ = false;
}

Widget* UiRoot::focused() const {
  return focused_ && widget_in_tree(*layer_, focused_) ? focused_ : nullptr;
}

void UiRoot::focus(Widget* w) {
  focus_from_screen_ = false;
  focus_given_ = true;
  focused_ = focused();  // one that has left the tree has no flag left to clear
  if (w == focused_) return;
  if (focused_) set_focused_flag(focused_, false);
  focused_ = (w && w->takes_focus()) ? w : nullptr;
  if (focused_) set_focused_flag(focused_, true);
  redraw_pending_ = true;
}

void UiRoot::show_focus_ring(bool on) {
  if (on == focus_ring_) return;
  focus_ring_ = on;
  redraw_pending_ = true;
}

void UiRoot::follow_screen() {
  // Lists are built again when their screen opens: a focused button of the old list is gone.
  if (focused_ && !widget_in_tree(*layer_, focused_)) focused_ = nullptr;
  Panel* screen = focus_scope(*layer_);
  const bool opened = screen != screen_;
  // A screen that opens keeps only a focus its own opening gave (the record prompt's field).
  const bool given = focus_given_;
  screen_ = screen;
  focus_given_ = false;
  if (!screen) return;
  const bool inside = focused_ && widget_in_tree(*screen, focused_);
  if (inside && (!opened || given)) return;
  collect_focus_stops(*screen, stops_);
  focus(first_focus_stop(stops_));
  focus_from_screen_ = true;
  focus_given_ = false;
}

bool UiRoot::navigate(const InputEvent& ev) {
  const FocusKey key = focus_key_of(ev);
  if (key == FocusKey::NONE) return false;
  follow_screen();
  const bool ring_was_shown = focus_ring_;
  show_focus_ring(true);
  Panel* screen = screen_;
  if (!screen) return false;  // in play the keys are the game's
  collect_focus_stops(*screen, stops_);
  const bool on_stop = std::find(stops_.begin(), stops_.end(), focused_) != stops_.end();
  auto move = [&](int step, bool by_line) {
    // While the ring was hidden the player did not know where the focus was: now they do.
    if (!ring_was_shown && focus_from_screen_ && on_stop) return true;
    Widget* next = neighbour_stop(stops_, on_stop ? focused_ : nullptr, step, by_line);
    focus(next);
    scroll_into_view(next);
    return true;
  };
  switch (key) {
    case FocusKey::NEXT:
      return move(1, false);
    case FocusKey::PREVIOUS:
      return move(-1, false);
    case FocusKey::DOWN:
      return move(1, true);
    case FocusKey::UP:
      return move(-1, true);
    case FocusKey::LEFT:
    case FocusKey::RIGHT: {
      auto* row = on_stop ? dynamic_cast<Box*>(focused_->parent) : nullptr;
      if (row && row->arrow_steps) {
        Widget* end =
            key == FocusKey::LEFT ? row->children.front().get() : row->children.back().get();
        press_if_shown(dynamic_cast<Button*>(end));
        return true;
      }
      return move(key == FocusKey::LEFT ? -1 : 1, false);
    }
    case FocusKey::ENTER:
      if (!is_text_field(focused_) && press_if_shown(screen->enter_button)) return true;
      [[fallthrough]];
    case FocusKey::PRESS:
      if (on_stop) {
        if (auto* b = dynamic_cast<Button*>(focused_)) b->activate();
      }
      return true;
    case FocusKey::BACK:
      press_if_shown(screen->back_button);
      return true;
    case FocusKey::NONE:
      break;
  }
  return false;
}

void UiRoot::draw_focus_ring(Canvas& c) {
  if (!focus_ring_ || !focused() || !focused_->is_visible_in_tree()) return;
  // Inside a scrolling area the ring is cut where the area cuts the widget.
  int clips = 0;
  for (Widget* p = focused_->parent; p; p = p->parent) {
    if (dynamic_cast<ScrollArea*>(p)) {
      c.push_clip(p->rect);
      ++clips;
    }
  }
  const double t = FOCUS_RING_WIDTH;
  const auto ring = [&c, t](const Rect& r) {
    c.fill_rect(r.x, r.y, r.w, t, theme::FOCUS_RING);
    c.fill_rect(r.x, r.y + r.h - t, r.w, t, theme::FOCUS_RING);
    c.fill_rect(r.x, r.y + t, t, r.h - 2 * t, theme::FOCUS_RING);
    c.fill_rect(r.x + r.w - t, r.y + t, t, r.h - 2 * t, theme::FOCUS_RING);
  };
  ring(focused_->rect);
  // A row of steps is ringed whole as well: Left and Right step it wherever in it the focus is.
  if (auto* row = dynamic_cast<Box*>(focused_->parent); row && row->arrow_steps) {
    const Rect& r = row->rect;
    ring({r.x - STEP_ROW_RING_GAP, r.y - STEP_ROW_RING_GAP, r.w + 2 * STEP_ROW_RING_GAP,
          r.h + 2 * STEP_ROW_RING_GAP});
  }
  while (clips-- > 0) c.pop_clip();
}

void UiRoot::follow_mouse_of(const UiRoot& old) {
  mouse_seen_ = old.mouse_seen_;
  mouse_x_ = old.mouse_x_;
  mouse_y_ = old.mouse_y_;
  update_hover();
}

void UiRoot::follow_focus_of(const UiRoot& old) {
  show_focus_ring(old.focus_ring_);
  const Widget* was = old.focused();
  if (was && !was->id.empty()) focus(find(was->id));
}

Widget* UiRoot::hit_test(double x, double y) const {
  return hit(layer_.get(), x, y);
}

Widget* UiRoot::find(const std::string& id) const {
  if (Widget* w = find_shown(id)) return w;
  return find_widget(layer_.get(), id);
}

Widget* UiRoot::find_shown(const std::string& id) const {
  return find_widget(layer_.get(), id, true);
}

void UiRoot::visit_visible(const std::function<void(Widget&)>& fn) const {
  visit(*layer_, fn);
}

bool UiRoot::dispatch(const InputEvent& ev) {
  const bool taken = deliver(ev);
  if (track_pointer(ev)) update_hover();
  return taken;
}

bool UiRoot::track_pointer(const InputEvent& ev) {
  switch (ev.type) {
    case InputType::MOUSE_PRESS:
    case InputType::MOUSE_RELEASE:
    case InputType::MOUSE_MOTION:
    case InputType::MOUSE_WHEEL:
      mouse_seen_ = true;
      mouse_x_ = ev.x;
      mouse_y_ = ev.y;
      return true;
    case InputType::MOUSE_LEAVE:
    case InputType::TOUCH_PRESS:
    case InputType::TOUCH_RELEASE:
    case InputType::TOUCH_DRAG:
      mouse_seen_ = false;
      return true;
    default:
      return false;
  }
}

void UiRoot::update_hover() {
  Widget* target = mouse_seen_ ? hit_test(mouse_x_, mouse_y_) : nullptr;
  // While a press lasts, only its own widget shows the mouse, and only while the mouse is on it.
  if (captured_ && target != captured_) target = nullptr;
  bool changed = false;
  set_hover(*layer_, target, changed);
  if (changed) redraw_pending_ = true;
}

bool UiRoot::deliver(const InputEvent& ev) {
  follow_screen();
  if (focused_ && !focused_->is_visible_in_tree()) focus(nullptr);
  if (captured_ && !captured_->is_visible_in_tree()) captured_ = nullptr;

  if (is_pointer_press(ev)) {
    show_focus_ring(false);
    Widget* target = hit_test(ev.x, ev.y);
    captured_ = target;
    press_x_ = ev.x;
    press_y_ = ev.y;
    if (!target) return false;
    // A press gives the focus to a field only: a button pressed by finger or mouse leaves the
    // typing where it was.
    if (is_text_field(target)) focus(target);
    target->on_pointer(ev);
    return true;
  }
  if (is_pointer_move(ev)) {
    if (!captured_) return false;
    // A press that began on a button inside a list turns into scrolling once the finger travels.
    if (!dynamic_cast<ScrollArea*>(captured_) &&
        std::abs(ev.y - press_y_) > DRAG_SCROLL_THRESHOLD) {
      if (ScrollArea* s = enclosing_scroll(captured_)) {
        InputEvent cancel = ev;
        cancel.type =
            ev.type == InputType::TOUCH_DRAG ? InputType::TOUCH_RELEASE : InputType::MOUSE_RELEASE;
        cancel.x = cancel.y = -1e9;  // released away from the widget: no click
        captured_->on_pointer(cancel);
        captured_ = s;
        InputEvent press = ev;
        press.type =
            ev.type == InputType::TOUCH_DRAG ? InputType::TOUCH_PRESS : InputType::MOUSE_PRESS;
        press.x = press_x_;
        press.y = press_y_;
        s->on_pointer(press);
      }
    }
    captured_->on_pointer(ev);
    return true;
  }
  if (is_pointer_release(ev)) {
    Widget* target = captured_;
    captured_ = nullptr;
    if (!target) return false;
    target->on_pointer(ev);
    return true;
  }
  if (ev.type == InputType::MOUSE_WHEEL) {
    for (Widget* w = hit_test(ev.x, ev.y); w; w = w->parent) {
      if (auto* s = dynamic_cast<ScrollArea*>(w)) return s->on_pointer(ev);
    }
    return hit_test(ev.x, ev.y) != nullptr;
  }
  if (ev.type == InputType::MOUSE_LEAVE) return false;
  // Keys and text go to the focused widget first (a field keeps its own keys), then move the
  // focus or press buttons.
  if (focused_ && focused_->on_key(ev)) return true;
  return navigate(ev);
}
