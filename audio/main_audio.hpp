// The controller's side of the audio that game/main.hpp has no declaration for.
#pragma once

#include "core/input_event.hpp"

class Main;

// The web hold's press handler, given every input event before the widgets see it: while the
// music is held back, a touch, mouse-button or key press lifts the hold for good and applies the
// menu music rule at once. Releases, drags and motions leave it held.
void lift_audio_hold_on_press(Main& main, const InputEvent& ev);
