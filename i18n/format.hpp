// Printf-style formatting of message texts that can never fail.
//
// Texts come from the string table, written by translators, so a text may ask for other arguments
// than the code gives it. Before anything is formatted the text's placeholders are checked
// against the arguments, kind by kind; a text that does not fit comes back unformatted. This
// check, not an exception handler, is what keeps a bad text from failing: the web build runs
// without exceptions.
//
// Accepted placeholders: "%s" (a text), "%d" or "%i" (a whole number), "%f", "%e", "%g" and their
// capitals (a real), each with optional flags, a width of at most two digits and, except for whole
// numbers, a precision of at most two digits ("%.1f", "%5s", "%-3d"); and "%%", a percent sign.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// One argument of a message: a text, a whole number or a real. A text given as a std::string_view
// is viewed, not copied (it must outlive the argument, as it does in a tr_format call); one given
// as a std::string or a C string is kept in the argument.
class FormatArg {
 public:
  using Value = std::variant<std::string, std::int64_t, double, std::string_view>;

  FormatArg(std::string text) : value(std::move(text)) {}
  FormatArg(std::string_view text) : value(text) {}
  FormatArg(const char* text) : value(std::string(text ? text : "")) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T number)
      : value(to_int64(number)) {}
  template <std::floating_point T>
  FormatArg(T number) : value(static_cast<double>(number)) {}
  // A bool or a char is almost always a slip: say what is meant instead.
  FormatArg(bool) = delete;
  FormatArg(char) = delete;

  // The placeholder letter this argument fits: 's', 'd' or 'f'.
  char kind() const;

  Value value;

 private:
  template <std::integral T>
  static std::int64_t to_int64(T number) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      if (number > static_cast<T>(INT64_MAX)) return INT64_MAX;
    }
    return static_cast<std::int64_t>(number);
  }
};

// The kinds of the placeholders of `text` in order, as letters: "dsd" for "%d. %s: %d"; nothing
// when the text holds a placeholder that is not accepted (a lone "%" included).
std::optional<std::string> placeholder_kinds(std::string_view text);

// True when the placeholders of `text` take exactly `args`, in number and kind.
bool placeholders_fit(std::string_view text, std::span<const FormatArg> args);

// `text` formatted with `args`, or `text` itself when they do not fit.
std::string tr_vformat(std::string_view text, std::span<const FormatArg> args);
std::string tr_vformat(std::string_view text, const std::vector<FormatArg>& args);

// The same into `out`, reusing its storage: a text formatted again and again (a countdown)
// allocates nothing once `out` is long enough.
void tr_vformat_into(std::string& out, std::string_view text, std::span<const FormatArg> args);

// tr_format(t("hud_score"), score), tr_format(t("effect_wide"), word, seconds): the same check.
template <typename... Args>
std::string tr_format(std::string_view text, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return tr_vformat(text, std::span<const FormatArg>(list));
}

template <typename... Args>
void tr_format_into(std::string& out, std::string_view text, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  tr_vformat_into(out, text, std::span<const FormatArg>(list));
}
