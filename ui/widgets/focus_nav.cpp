/*
 * Translates key events into focus moves and works out where in the widget tree a move lands.
 * Collecting walks the tree depth first into a flat list of stops, and neighbour_stop picks a
 * destination from that list by index or by line. The list holds plain pointers, good only as long
 * as the widgets live.
 */
#include "ui/widgets/focus_nav.hpp"

#include <algorithm>

#include "ui/widgets/button.hpp"
#include "ui/widgets/scroll_area.hpp"

namespace {

constexpr double VIEW_MARGIN = 8;  // room kept between a stop scrolled into view and the edge

// Children go first, and a widget is added only if they added nothing, so a container never stands
// in the list beside its own descendants. A hidden widget leaves out its whole subtree.
void collect(Widget& w, std::vector<Widget*>& out) {
  if (!w.visible) return;
  const std::size_t before = out.size();
  for (auto& child : w.children) collect(*child, out);
  // An area with stops inside lets them scroll it into view; one with none is a stop itself.
  if (out.size() == before && w.takes_focus()) out.push_back(&w);
}

std::ptrdiff_t index_of(const std::vector<Widget*>& stops, Widget* w) {
  const auto it = std::find(stops.begin(), stops.end(), w);
  return it == stops.end() ? -1 : it - stops.begin();
}

}  // namespace

FocusKey focus_key_of(const InputEvent& ev) {
  if (ev.type != InputType::KEY_PRESS) return FocusKey::NONE;
  switch (ev.key) {
    case Key::TAB:
      return ev.shift ? FocusKey::PREVIOUS : FocusKey::NEXT;
    case Key::UP:
      return FocusKey::UP;
    case Key::DOWN:
      return FocusKey::DOWN;
    case Key::LEFT:
      return FocusKey::LEFT;
    case Key::RIGHT:
      return FocusKey::RIGHT;
    case Key::ENTER:
    case Key::KP_ENTER:
      return FocusKey::ENTER;
    case Key::ACTIVATE:
      return FocusKey::PRESS;
    case Key::ESCAPE:
      return FocusKey::BACK;
    case Key::CHARACTER:
      return ev.text == " " && !ev.ctrl ? FocusKey::PRESS : FocusKey::NONE;
    default:
      return FocusKey::NONE;
  }
}

Panel* focus_scope(Panel& layer) {
  // Later children lie on top, so the search runs from the end; children that are not panels are
  // passed over.
  for (auto it = layer.children.rbegin(); it != layer.children.rend(); ++it) {
    auto* p = dynamic_cast<Panel*>(it->get());
    if (p && p->visible) return p;
  }
  return nullptr;
}

void collect_focus_stops(Widget& scope, std::vector<Widget*>& out) {
  out.clear();
  for (auto& child : scope.children) collect(*child, out);
}

Widget* first_focus_stop(const std::vector<Widget*>& stops) {
  for (Widget* w : stops) {
    if (dynamic_cast<Button*>(w)) return w;
  }
  return stops.empty() ? nullptr : stops.front();
}

Widget* focus_line(Widget* stop) {
  auto* row = stop ? dynamic_cast<Box*>(stop->parent) : nullptr;
  // Children are counted whether or not they take focus, so a button beside a label has the row as
  // its line.
  if (row && std::string_view(row->type_name()) == "Row" && row->children.size() > 1) return row;
  return stop;
}

Widget* neighbour_stop(const std::vector<Widget*>& stops, Widget* from, int step, bool by_line) {
  if (stops.empty()) return nullptr;
  const auto n = static_cast<std::ptrdiff_t>(stops.size());
  std::ptrdiff_t i = index_of(stops, from);
  if (i < 0) return step > 0 ? stops.front() : stops.back();
  const Widget* line = by_line ? focus_line(from) : nullptr;
  for (std::ptrdiff_t k = 1; k <= n; ++k) {
    // Adding n keeps the index from going negative: with 5 stops, one step back from 0 gives -1,
    // then 4.
    const std::ptrdiff_t j = ((i + step * k) % n + n) % n;
    if (by_line && focus_line(stops[j]) == line) continue;
    if (!by_line) return stops[j];
    // The first stop of that line, whichever way the focus travels.
    Widget* target_line = focus_line(stops[j]);
    // Going up enters a line at its last stop. With A alone and B, C in a row, Up from A wraps to
    // C and walks back to B.
    std::ptrdiff_t first = j;
    while (first > 0 && focus_line(stops[first - 1]) == target_line) --first;
    return stops[first];
  }
  return from;  // one line only: the focus stays
}

void scroll_into_view(Widget* w) {
  Widget* line = focus_line(w);
  if (!line) return;
  for (Widget* p = line->parent; p; p = p->parent) {
    auto* area = dynamic_cast<ScrollArea*>(p);
    if (!area) continue;
    const Rect& r = line->rect;
    const Rect& view = area->rect;
    // The top is tested first, so a line too tall for the view shows its start. A line at 90 in a
    // view from 100 asks for -18.
    if (r.y < view.y) {
      area->scroll_by(r.y - view.y - VIEW_MARGIN);
    } else if (r.y + r.h > view.y + view.h) {
      area->scroll_by(r.y + r.h - (view.y + view.h) + VIEW_MARGIN);
    }
  }
}

// Compares addresses without following w, so a pointer to a destroyed widget can be asked about.
bool widget_in_tree(const Widget& root, const Widget* w) {
  if (&root == w) return true;
  for (const auto& child : root.children) {
    if (widget_in_tree(*child, w)) return true;
  }
  return false;
}
