// Keyboard and gamepad focus over the widget tree: which widgets are focus stops, in what order,
// on which screen, and what the focus keys mean. UiRoot holds the focus; this is its map.
//
// A screen is the topmost visible full-window panel. Its focus stops are the visible widgets that
// take focus, in tree order, which is reading order: every screen is built top to bottom, and a
// row left to right. A scrolling area whose content holds no stop is a stop itself while its
// content overflows, so that a long text or list can be scrolled by keys.
#pragma once

#include <vector>

#include "core/input_event.hpp"
#include "ui/widgets/widget.hpp"

// What a key means to the focus, whatever sent it (keyboard or gamepad).
enum class FocusKey { NONE, NEXT, PREVIOUS, UP, DOWN, LEFT, RIGHT, PRESS, ENTER, BACK };
FocusKey focus_key_of(const InputEvent& ev);

// The screen the player is on, or null (nothing but the HUD above the game).
Panel* focus_scope(Panel& layer);
// The screen's focus stops in reading order.
void collect_focus_stops(Widget& scope, std::vector<Widget*>& out);
// The stop a screen opens with: its first button, else its first stop, else null.
Widget* first_focus_stop(const std::vector<Widget*>& stops);
// The line a stop stands on: its row when it shares one with other widgets, else itself. Up and
// Down move from line to line.
Widget* focus_line(Widget* stop);
// The stop `step` places along (±1, wrapping); with `by_line`, the first stop of the next or
// previous line. `from` not among the stops starts before the first one.
Widget* neighbour_stop(const std::vector<Widget*>& stops, Widget* from, int step, bool by_line);
// Scrolls the areas around `w` so that its line is in view (rects of the last layout).
void scroll_into_view(Widget* w);
// True when `w` is `root` or inside it (a widget kept by pointer may have been replaced since).
bool widget_in_tree(const Widget& root, const Widget* w);
