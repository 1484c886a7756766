// The text field of a widget tree that has the keyboard, as the platform is told of it.
#pragma once

#include <optional>

#include "core/text_field.hpp"

class UiRoot;

// The focused field where it is shown, with what it holds; nothing when no shown field has focus.
std::optional<TextFieldView> focused_field_view(const UiRoot& ui);
