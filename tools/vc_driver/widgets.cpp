/*
 * Reads the widget tree for the driver without changing it: lists what is on screen, picks the
 * widget for a press and reports the HUD labels. Listing and pressing both walk the visible
 * widgets, so an id that is listed can be looked up for a press, which then also demands that the
 * widget is enabled and reachable by a click. A missing tree or label gives an empty result or a
 * reason.
 */
#include "tools/vc_driver/widgets.hpp"

#include <vector>

#include "ui/widgets/label.hpp"
#include "ui/widgets/ui_root.hpp"
#include "ui/widgets/widget.hpp"

namespace {

json rect_json(const Rect& r) {
  return json::array({r.x, r.y, r.w, r.h});
}

std::string describe(const Widget* w) {
  if (!w) return "nothing";
  return w->id.empty() ? std::string("an unnamed ") + w->type_name() : "\"" + w->id + "\"";
}

}  // namespace

json screen_widgets(const Main& main) {
  json out = json::array();
  if (!main.ui) return out;
  const Widget* focused = main.ui->focused();
  const bool ring = main.ui->focus_ring_shown();
  main.ui->visit_visible([&out, focused, ring](Widget& w) {
    if (w.id.empty()) return;
    // The root's focused widget counts only while it is visible in the tree, and the ring is
    // reported only on the widget that has focus.
    const bool has_focus = &w == focused && w.is_visible_in_tree();
    out.push_back({{"id", w.id},
                   {"type", w.type_name()},
                   {"text", w.text_content()},
                   {"rect", rect_json(w.rect)},
                   {"enabled", w.enabled},
                   {"focused", has_focus},
                   {"focus_ring", has_focus && ring},
                   {"hovered", w.hovered}});
  });
  return out;
}

Widget* press_target(const Main& main, const std::string& id, std::string& err) {
  if (!main.ui) {
    err = "there are no widgets";
    return nullptr;
  }
  // Several visible widgets may share an id, so all are collected and the first enabled one is
  // chosen. The id is refused as disabled only when none of them is enabled.
  std::vector<Widget*> shown;
  main.ui->visit_visible([&shown, &id](Widget& w) {
    if (w.id == id) shown.push_back(&w);
  });
  if (shown.empty()) {
    // Nothing visible matched, so find() serves to tell a hidden widget from an unknown id.
    err = main.ui->find(id) ? "widget \"" + id + "\" is not visible" : "no widget \"" + id + "\"";
    return nullptr;
  }
  Widget* target = nullptr;
  for (Widget* w : shown) {
    if (w->enabled) {
      target = w;
      break;
    }
  }
  if (!target) {
    err = "widget \"" + id + "\" is disabled";
    return nullptr;
  }
  const Rect& r = target->rect;
  // A rect at (10, 20) sized 100 by 40 is tested at (60, 40). The hit must be this very widget, so
  // one that is covered by another at its centre is refused.
  const Widget* hit = main.ui->hit_test(r.x + r.w / 2.0, r.y + r.h / 2.0);
  if (hit != target) {
    err = "widget \"" + id + "\" cannot be pressed: a click on its centre reaches " + describe(hit);
    return nullptr;
  }
  return target;
}

json hud_json(const Main& main) {
  const std::pair<const char*, const Label*> labels[] = {
      {"score_label", main.score_label},
      {"level_label", main.level_label},
      {"door_status_label", main.door_status_label},
      {"effect_status_label", main.effect_status_label},
      {"speed_label", main.speed_label},
      {"autoplay_label", main.autoplay_label}};
  json out = json::object();
  for (const auto& [name, label] : labels) {
    // A null label is reported as hidden with an empty text, so its key is still present in the
    // answer.
    out[name] = {{"visible", label && label->is_visible_in_tree()},
                 {"text", label ? label->text() : std::string()}};
  }
  return out;
}
