// The look of the widgets: a dark theme with light text.
#pragma once

#include "ui/canvas.hpp"

namespace theme {
constexpr Color TEXT{0.93f, 0.94f, 0.96f};
constexpr Color TEXT_DIM{0.62f, 0.64f, 0.70f};
constexpr Color TEXT_ERROR{1.0f, 0.55f, 0.55f};
constexpr Color BUTTON{0.17f, 0.20f, 0.27f};
constexpr Color BUTTON_HOVER{0.21f, 0.25f, 0.34f};  // between the resting and the pressed fill
constexpr Color BUTTON_PRESSED{0.25f, 0.30f, 0.40f};
constexpr Color BUTTON_DISABLED{0.13f, 0.14f, 0.17f};
constexpr Color BUTTON_EDGE{0.30f, 0.62f, 0.38f};
constexpr Color BUTTON_EDGE_HOVER{0.45f, 0.85f, 0.52f};
constexpr Color FIELD{0.10f, 0.11f, 0.14f};
constexpr Color FIELD_EDGE{0.32f, 0.35f, 0.42f};
constexpr Color FIELD_FOCUS_EDGE{0.35f, 0.85f, 0.4f};
// The focus ring of keyboard and gamepad players: warm, apart from every other colour of the
// screens.
constexpr Color FOCUS_RING{1.0f, 0.78f, 0.20f};
constexpr Color SELECTION{0.22f, 0.42f, 0.70f};
constexpr Color SCROLLBAR{0.35f, 0.38f, 0.45f};
constexpr Color SCREEN_BG{0.07f, 0.07f, 0.09f};
constexpr double CORNER_RADIUS = 14.0;
}  // namespace theme
