// I18n: the string table with every text the game shows, in seven languages, and the current
// language. Created and loaded before Main, and read by every screen that shows text.
//
// The table is a hash map from key to the texts of that key, one per column of the table file.
// A lookup falls back from the current language to English and then to the key itself, so a
// missing or half-translated table never leaves a hole on screen.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class I18n {
 public:
  // Receives the one warning that loading may give (the table file is missing).
  using LogFn = std::function<void(const std::string&)>;

  struct LocaleName {
    std::string_view code;
    std::string_view name;
  };

  static constexpr std::array<std::string_view, 7> LOCALES = {"en",    "pt_BR", "fr_FR", "es_ES",
                                                              "ru_RU", "ja_JP", "zh_CN"};
  // The name under which each locale is shown on the language button.
  static constexpr std::array<LocaleName, 7> LOCALE_NAMES = {{
      {"en", "English"},
      {"pt_BR", "Português (BR)"},
      {"fr_FR", "Français"},
      {"es_ES", "Español"},
      {"ru_RU", "Русский"},
      {"ja_JP", "日本語"},
      {"zh_CN", "中文"},
  }};
  // The locale at creation and the fallback language of every lookup.
  static constexpr std::string_view DEFAULT_LOCALE = "en";

  // An empty table: every lookup yields its key.
  I18n() = default;
  // Loads the table file at `csv_path` (the packaged "locale/i18n.csv").
  explicit I18n(const std::string& csv_path, const LogFn& log = {});

  // Replaces the table with the one in the file at `path`. A missing file logs one warning and
  // leaves the table empty; a file that exists but cannot be read leaves it empty silently.
  void _load_csv(const std::string& path, const LogFn& log);

  // The text of `key` in the current locale, else in English, else the key itself; a backslash
  // followed by "n" in a text comes out as a line break. Allocates only the returned text.
  std::string t(std::string_view key) const;
  // The same written over `out`, reusing its storage.
  void t_into(std::string& out, std::string_view key) const;

  // Makes `code` the current locale when it is one of LOCALES; any other code is ignored.
  void set_locale(std::string_view code);
  // Moves to the locale after the current one in LOCALES, wrapping round, and returns it.
  std::string next_locale();
  // The display name of the current locale, or its code when it has none.
  std::string locale_display_name() const;

  // The number of keys in the table.
  std::size_t size() const { return table_.size(); }

  // The current locale code, saved with the options. Set it through set_locale.
  std::string locale{DEFAULT_LOCALE};

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  // The texts of one key, by column slot; an absent column and an empty text both read as "".
  using Entry = std::vector<std::string>;

  // The slot of column title `code`, or -1 when the header has no such column.
  int slot_of(std::string_view code) const;

  std::vector<std::string> columns_;  // distinct column titles of the header, by slot
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> table_;
};
