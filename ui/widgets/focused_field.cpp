/*
 * Takes a snapshot of the focused widget's rectangle and editing state by trying the field types
 * in turn. Focus on any other widget, or on one not visible in the tree, gives nothing.
 */
#include "ui/widgets/focused_field.hpp"

#include "core/utf8.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/text_edit.hpp"
#include "ui/widgets/ui_root.hpp"

std::optional<TextFieldView> focused_field_view(const UiRoot& ui) {
  const Widget* w = ui.focused();
  if (!w || !w->is_visible_in_tree()) return std::nullopt;
  TextFieldView view;
  view.x = w->rect.x;
  view.y = w->rect.y;
  view.w = w->rect.w;
  view.h = w->rect.h;
  if (const auto* line = dynamic_cast<const LineEdit*>(w)) {
    // The cursor counts characters, not bytes, here and in the branch below.
    view.state = {line->text(), line->cursor(), line->has_selection(), line->composition()};
  } else if (const auto* area = dynamic_cast<const TextEdit*>(w)) {
    // It types at its end only.
    view.state = {area->text(), utf8_length(area->text()), false, area->composition()};
    view.multi_line = true;
    view.moves_cursor = false;
  } else {
    return std::nullopt;
  }
  return view;
}
