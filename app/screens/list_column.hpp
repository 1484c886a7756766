// The column of lines inside a screen's scrolling list: the one child the screen gave it.
#pragma once

#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/widget.hpp"

inline Column* list_column(ScrollArea* area) {
  return area && !area->children.empty() ? dynamic_cast<Column*>(area->children.front().get())
                                         : nullptr;
}
