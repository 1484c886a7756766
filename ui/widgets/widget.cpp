/*
 * Keeps the widget tree and lays it out in two steps: a container asks each visible child for its
 * size through measure, then hands it a rectangle through arrange, which stores it in `rect` for
 * drawing and hit testing. Parents own their children, and the `parent` pointers lead back up,
 * which is how a change anywhere reaches the root's dirty flag. Layout clears that flag on the way
 * down. Drawing only reads the stored rectangles, so it has to come after a layout.
 */
#include "ui/widgets/widget.hpp"

#include <algorithm>

#include "ui/rounded_rect.hpp"
#include "ui/widgets/button.hpp"

void Widget::adopt(std::unique_ptr<Widget> child) {
  child->parent = this;
  children.push_back(std::move(child));
  mark_dirty();
}

// The pointer is moved out before the erase, so the widget outlives its slot. The caller then owns
// it, and dropping the result destroys it. Null means it was not a direct child.
std::unique_ptr<Widget> Widget::release_child(Widget* child) {
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (it->get() == child) {
      std::unique_ptr<Widget> out = std::move(*it);
      children.erase(it);
      out->parent = nullptr;
      mark_dirty();
      return out;
    }
  }
  return nullptr;
}

void Widget::move_to(Widget* new_parent) {
  // A widget without a parent stays put, since no owner in the tree could hand it over.
  // `new_parent` must not lie inside this widget, or the parent links would form a ring.
  if (!new_parent || parent == new_parent || !parent) return;
  std::unique_ptr<Widget> self = parent->release_child(this);
  if (self) new_parent->adopt(std::move(self));
}

void Widget::set_visible(bool v) {
  if (visible == v) return;
  visible = v;
  mark_dirty();
}

void Widget::set_min_size(Size s) {
  if (min_size.w == s.w && min_size.h == s.h) return;
  min_size = s;
  mark_dirty();
}

void Widget::set_pos(double x, double y) {
  if (pos_x == x && pos_y == y) return;
  pos_x = x;
  pos_y = y;
  mark_dirty();
}

bool Widget::is_visible_in_tree() const {
  // One hidden ancestor is enough to hide the widget, whatever its own flag says.
  for (const Widget* w = this; w; w = w->parent) {
    if (!w->visible) return false;
  }
  return true;
}

Widget* find_widget(Widget* root, const std::string& id, bool shown_only) {
  if (!root || (shown_only && !root->visible)) return nullptr;
  if (root->id == id) return root;
  for (auto& child : root->children) {
    if (Widget* found = find_widget(child.get(), id, shown_only)) return found;
  }
  return nullptr;
}

void Widget::mark_dirty() {
  // The climb must not stop at a widget that is already dirty: arrange skips hidden children, so
  // one of them can still be dirty under clean ancestors, and showing it has to reach the root.
  for (Widget* w = this; w; w = w->parent) w->dirty = true;
}

Size Widget::measure(TextMetrics& m, double avail_w) {
  (void)m;
  (void)avail_w;
  return min_size;
}

void Widget::arrange(TextMetrics& m, const Rect& r) {
  rect = r;
  dirty = false;
  for (auto& child : children) {
    if (child->visible) child->arrange(m, r);
  }
}

void Widget::draw(Canvas& c) {
  for (auto& child : children) {
    if (child->visible) child->draw(c);
  }
}

Size Box::measure(TextMetrics& m, double avail_w) {
  const double inner_w = min_size.w > 0 ? std::max(min_size.w, 0.0) : avail_w;
  double main = 0, cross = 0;
  int n = 0;
  for (auto& child : children) {
    if (!child->visible) continue;
    const Size s = child->measure(m, inner_w);
    if (horizontal_) {
      main += s.w;
      cross = std::max(cross, s.h);
    } else {
      main += s.h;
      cross = std::max(cross, s.w);
    }
    ++n;
  }
  // Gaps count between visible children only: three of height 40 with spacing 10 need 120 + 20 =
  // 140.
  if (n > 1) main += spacing * (n - 1);
  Size out = horizontal_ ? Size{main, cross} : Size{cross, main};
  out.w = std::max(out.w, min_size.w);
  out.h = std::max(out.h, min_size.h);
  return out;
}

void Box::arrange(TextMetrics& m, const Rect& r) {
  rect = r;
  dirty = false;
  std::vector<Size>& sizes = child_sizes_;
  sizes.clear();
  double total = 0;
  int n = 0;
  for (auto& child : children) {
    Size s{};
    if (child->visible) {
      s = child->measure(m, r.w);
      total += horizontal_ ? s.w : s.h;
      ++n;
    }
    // Hidden children get a zero size too, so that `sizes` and `children` share their indices.
    sizes.push_back(s);
  }
  if (n > 1) total += spacing * (n - 1);
  if (even_buttons && !horizontal_) {
    double widest = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (children[i]->visible && dynamic_cast<Button*>(children[i].get())) {
        widest = std::max(widest, sizes[i].w);
      }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (children[i]->visible && dynamic_cast<Button*>(children[i].get())) {
        // Only widths change here, so `total`, a sum of heights in a column, stays right.
        sizes[i].w = std::min(widest, r.w);
      }
    }
  }
  const double room = horizontal_ ? r.w : r.h;
  double cursor = horizontal_ ? r.x : r.y;
  // With room 300 and total 200, CENTER starts 50 in and END 100 in. Content larger than the room
  // makes the offset negative and sticks out before the start.
  if (align == Align::CENTER) cursor += (room - total) / 2.0;
  if (align == Align::END) cursor += room - total;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Widget& child = *children[i];
    if (!child.visible) continue;
    const Size s = sizes[i];
    if (horizontal_) {
      child.arrange(m, {cursor, r.y + (r.h - s.h) / 2.0, s.w, s.h});
      cursor += s.w + spacing;
    } else {
      child.arrange(m, {r.x + (r.w - s.w) / 2.0, cursor, s.w, s.h});
      cursor += s.h + spacing;
    }
  }
}

Size Panel::measure(TextMetrics& m, double avail_w) {
  (void)m;
  (void)avail_w;
  return min_size;
}

void Panel::arrange(TextMetrics& m, const Rect& r) {
  rect = r;
  dirty = false;
  for (auto& child : children) {
    if (!child->visible) continue;
    // A panel inside a panel covers it whole: screens are full-window layers.
    if (dynamic_cast<Panel*>(child.get())) {
      child->arrange(m, r);
      continue;
    }
    const Size s = child->measure(m, r.w);
    double x = r.x + child->pos_x;
    // A row aligned to its end keeps its end where it was put when its content outgrows it.
    auto* box = dynamic_cast<Box*>(child.get());
    if (box && box->align == Align::END && box->min_size.w > 0 && s.w > box->min_size.w) {
      // With pos_x 100, a minimum width of 200 and content 260 wide, x moves from 100 to 40 and
      // the right end stays at 300.
      x -= s.w - box->min_size.w;
    }
    child->arrange(m, {x, r.y + child->pos_y, s.w, s.h});
  }
}

Rect Box::card_rect() const {
  return {rect.x - card.pad, rect.y - card.pad, rect.w + 2 * card.pad, rect.h + 2 * card.pad};
}

void Box::draw(Canvas& c) {
  if (card.alpha > 0.0f) {
    // The edge's rounded rectangle, then the fill's over it, inset by the edge's width.
    const Rect outer = card_rect();
    const double e = card.edge_width;
    if (e > 0) fill_rounded_rect(c, outer, card.radius, card.edge, card.alpha);
    fill_rounded_rect(c, {outer.x + e, outer.y + e, outer.w - 2 * e, outer.h - 2 * e},
                      std::max(0.0, card.radius - e), card.fill, card.alpha);
  }
  Widget::draw(c);
}

void Panel::draw(Canvas& c) {
  if (background_alpha > 0.0f)
    c.fill_rect(rect.x, rect.y, rect.w, rect.h, background, background_alpha);
  Widget::draw(c);
}
