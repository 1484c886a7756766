// The text field that has the keyboard, as the platform sees it, and the edits that take a field
// from one state to another.
//
// A platform with a text input element of its own (the browser's, which brings the phone's
// on-screen keyboard and its input methods) keeps that element over the field and in step with it:
// the game tells it where the field is and what it holds after every layout, and what the player
// does in the element comes back as the ordinary key and text events a field takes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/input_event.hpp"

// What a field holds, in code points.
struct TextFieldState {
  std::string text;
  std::size_t cursor = 0;     // code points before the caret
  bool all_selected = false;  // the whole text is selected (the only selection a field keeps)
  std::string composition;    // an input method's text in progress at the caret

  bool operator==(const TextFieldState&) const = default;
};

struct TextFieldView {
  double x = 0, y = 0, w = 0, h = 0;  // layout pixels
  TextFieldState state;
  bool multi_line = false;
  bool moves_cursor = true;  // false: the field only adds and removes at its end

  bool operator==(const TextFieldView&) const = default;
};

// The events that turn `from` into `to` in a field, as typing would: arrows to the changed part,
// Backspace over what went, the new text, the caret put where it is, select-all, the composition.
// A field that does not move its cursor gets its change as Backspaces from the end and the rest
// typed again.
std::vector<InputEvent> text_field_edits(const TextFieldState& from, const TextFieldState& to,
                                         bool moves_cursor);
