// The widget layer as the driver sees it: the list of visible widgets (`screen`), the widget a
// `press` aims at, and the HUD labels of the snapshot.
#pragma once

#include <string>

#include "app/main.hpp"
#include "tools/vc_driver/json_forms.hpp"

class Widget;

// Every visible widget that has an id, in drawing order:
// {"id", "type", "text", "rect": [x, y, w, h], "enabled"}.
json screen_widgets(const Main& main);

// The widget that `press` {"id"} clicks: of the visible widgets with that id, an enabled one, which
// a click on its centre reaches. Null, with the reason in `err`, when there is none.
Widget* press_target(const Main& main, const std::string& id, std::string& err);

// The HUD labels by widget id: {"visible", "text"}.
json hud_json(const Main& main);
