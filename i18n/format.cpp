#include "i18n/format.hpp"

#include <fmt/args.h>
#include <fmt/printf.h>

namespace {

constexpr int MAX_NUMBER_DIGITS = 2;
// fmt reads the digits right after a "%" as one number, leading zeros included, and refuses a
// number of more digits than an int holds.
constexpr std::size_t MAX_LEADING_DIGIT_RUN = 9;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_flag(char c) {
  return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

// Walks the placeholders of `text` and hands the kind of each to `on_kind`, which may stop the
// walk by returning false. False when a placeholder is not accepted or `on_kind` refused one.
template <typename OnKind>
bool scan_placeholders(std::string_view text, OnKind&& on_kind) {
  const std::size_t n = text.size();
  for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i)) {
    if (++i >= n) return false;
    if (text[i] == '%') {
      ++i;
      continue;
    }
    const std::size_t flags_begin = i;
    std::size_t leading_digits = 0;
    while (i + leading_digits < n && is_digit(text[i + leading_digits])) ++leading_digits;
    if (leading_digits > MAX_LEADING_DIGIT_RUN) return false;
    while (i < n && is_flag(text[i])) ++i;
    const std::string_view flags = text.substr(flags_begin, i - flags_begin);
    int width_digits = 0;
    for (; i < n && is_digit(text[i]); ++i) ++width_digits;
    bool has_precision = false;
    int precision_digits = 0;
    if (i < n && text[i] == '.') {
      has_precision = true;
      ++i;
      for (; i < n && is_digit(text[i]); ++i) ++precision_digits;
    }
    if (i >= n || width_digits > MAX_NUMBER_DIGITS || precision_digits > MAX_NUMBER_DIGITS) {
      return false;
    }
    char kind = 0;
    std::string_view allowed_flags;
    switch (text[i]) {
      case 's':
        kind = 's';
        allowed_flags = "-";
        break;
      case 'd':
      case 'i':
        if (has_precision) return false;
        kind = 'd';
        allowed_flags = "-+ 0";
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        kind = 'f';
        allowed_flags = "-+ #0";
        break;
      default:
        return false;
    }
    if (flags.find_first_not_of(allowed_flags) != std::string_view::npos) return false;
    if (!on_kind(kind)) return false;
    ++i;
  }
  return true;
}

struct PushArg {
  fmt::dynamic_format_arg_store<fmt::printf_context>& store;
  void operator()(std::string_view text) const {
    store.push_back(fmt::string_view(text.data(), text.size()));
  }
  void operator()(const std::string& text) const { (*this)(std::string_view(text)); }
  void operator()(std::int64_t number) const { store.push_back(static_cast<long long>(number)); }
  void operator()(double number) const { store.push_back(number); }
};

}  // namespace

char FormatArg::kind() const {
  if (std::holds_alternative<std::string>(value) || std::holds_alternative<std::string_view>(value))
    return 's';
  if (std::holds_alternative<std::int64_t>(value)) return 'd';
  return 'f';
}

std::optional<std::string> placeholder_kinds(std::string_view text) {
  std::string kinds;
  if (!scan_placeholders(text, [&](char kind) {
        kinds.push_back(kind);
        return true;
      })) {
    return std::nullopt;
  }
  return kinds;
}

bool placeholders_fit(std::string_view text, std::span<const FormatArg> args) {
  std::size_t next = 0;
  const bool ok = scan_placeholders(text, [&](char kind) {
    if (next >= args.size() || args[next].kind() != kind) return false;
    ++next;
    return true;
  });
  return ok && next == args.size();
}

std::string tr_vformat(std::string_view text, std::span<const FormatArg> args) {
  std::string out;
  tr_vformat_into(out, text, args);
  return out;
}

void tr_vformat_into(std::string& out, std::string_view text, std::span<const FormatArg> args) {
  if ((args.empty() && text.find('%') == std::string_view::npos) || !placeholders_fit(text, args)) {
    out.assign(text);
    return;
  }
  // One store per thread, cleared and refilled: it keeps its storage between calls. Texts are
  // pushed as views, which the store does not copy.
  thread_local fmt::dynamic_format_arg_store<fmt::printf_context> store;
  store.clear();
  for (const FormatArg& arg : args) std::visit(PushArg{store}, arg.value);
  // What fmt::vsprintf does, less its returned string: this fmt has no public form into a buffer.
  fmt::basic_memory_buffer<char, 256> buffer;
  fmt::detail::vprintf(buffer, fmt::string_view(text.data(), text.size()),
                       fmt::basic_format_args<fmt::printf_context>(store));
  out.assign(buffer.data(), buffer.size());
}

std::string tr_vformat(std::string_view text, const std::vector<FormatArg>& args) {
  return tr_vformat(text, std::span<const FormatArg>(args));
}
