// The controller's side of the audio that app/main.hpp has no declaration for.
#pragma once

#include "core/input_event.hpp"

class Main;

// The web hold's press handler, given every input event before the widgets see it: while the
// music is held back, a touch, mouse-button or key press lifts the hold for good and applies the
// menu music rule at once. Releases, drags and motions leave it held. A press that comes while
// the platform's sound output does not run yet leaves the hold on until it runs (see below).
void lift_audio_hold_on_press(Main& main, const InputEvent& ev);

// Lifts the web hold when a press has come and the sound output now runs; called on every frame
// by a loop whose platform's output may start some time after the press (a browser that lets
// sound out only at the end of a touch). The music of the moment starts: the menu's on every
// screen but play, the game's (or the mouse hunt's) in a running game.
void lift_audio_hold_when_sound_runs(Main& main);
