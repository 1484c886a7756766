#include "i18n/i18n.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "core/whole_file.hpp"
#include "i18n/csv.hpp"
#include "i18n/format.hpp"

namespace {

// `text` with every backslash-"n" pair turned into a line break, written over `out`.
void with_line_breaks_into(std::string& out, const std::string& text) {
  out.clear();
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == '\\' && i + 1 < n && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
}

}  // namespace

I18n::I18n(const std::string& csv_path, const LogFn& log) {
  _load_csv(csv_path, log);
}

void I18n::_load_csv(const std::string& path, const LogFn& log) {
  table_.clear();
  columns_.clear();
  // Only a file known not to be there is reported; any other trouble means "there, unreadable".
  if (path_kind(path) == PathKind::missing) {
    if (log) log(tr_format("I18n: %s não encontrado", path));
    return;
  }
  const std::optional<std::string> content = read_whole_file(path);
  if (!content) return;

  CsvReader reader(*content);
  std::vector<std::string> fields;
  if (!reader.next(fields)) return;
  // Column 0 heads the keys; every further column's title is a locale code. A title that comes
  // twice shares one slot, so the later column wins, as it would in a map keyed by title.
  std::vector<int> slot_of_column(fields.size(), -1);
  for (std::size_t col = 1; col < fields.size(); ++col) {
    int slot = slot_of(fields[col]);
    if (slot < 0) {
      slot = static_cast<int>(columns_.size());
      columns_.push_back(fields[col]);
    }
    slot_of_column[col] = slot;
  }
  const std::size_t header_size = fields.size();

  while (reader.next(fields)) {
    if (fields.empty() || fields[0].empty()) continue;
    Entry entry(columns_.size());
    const std::size_t last = std::min(fields.size(), header_size);
    for (std::size_t col = 1; col < last; ++col) {
      entry[static_cast<std::size_t>(slot_of_column[col])] = std::move(fields[col]);
    }
    table_.insert_or_assign(std::move(fields[0]), std::move(entry));
  }
}

int I18n::slot_of(std::string_view code) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i] == code) return static_cast<int>(i);
  }
  return -1;
}

std::string I18n::t(std::string_view key) const {
  std::string out;
  t_into(out, key);
  return out;
}

void I18n::t_into(std::string& out, std::string_view key) const {
  const auto it = table_.find(key);
  if (it == table_.end()) {
    out.assign(key);
    return;
  }
  const Entry& entry = it->second;
  for (const std::string_view code : {std::string_view(locale), DEFAULT_LOCALE}) {
    const int slot = slot_of(code);
    if (slot >= 0 && !entry[static_cast<std::size_t>(slot)].empty()) {
      with_line_breaks_into(out, entry[static_cast<std::size_t>(slot)]);
      return;
    }
  }
  out.assign(key);
}

void I18n::set_locale(std::string_view code) {
  if (std::find(LOCALES.begin(), LOCALES.end(), code) != LOCALES.end()) locale = code;
}

std::string I18n::next_locale() {
  const auto it = std::find(LOCALES.begin(), LOCALES.end(), std::string_view(locale));
  const std::ptrdiff_t position = it == LOCALES.end() ? -1 : it - LOCALES.begin();
  locale = LOCALES[static_cast<std::size_t>((position + 1) % std::ssize(LOCALES))];
  return locale;
}

std::string I18n::locale_display_name() const {
  for (const LocaleName& entry : LOCALE_NAMES) {
    if (entry.code == locale) return std::string(entry.name);
  }
  return locale;
}
