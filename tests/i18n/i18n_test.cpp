// The string table service: loading, fallback and the locale cycle.
#include "i18n/i18n.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A fresh folder under the system's temporary folder, removed with everything in it afterwards.
class TempDir {
 public:
  // mkdtemp overwrites the six X characters in the string's own buffer with the name it chose. If
  // it fails, path_ stays empty, which the fixture checks before it writes anything.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vc-i18n-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    // With an error_code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string write(const std::string& name, const std::string& content) const {
    const std::string file = path_ + "/" + name;
    // Binary mode keeps the line breaks as given, which the CRLF case relies on. The unnamed
    // stream is closed at the end of this statement, so the content is in the file before the path
    // is handed back for loading.
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Texts spread over the cases that loading and lookup must tell apart. "\\n" is the two
// characters backslash and n, as in the real table.
const char* const FIXTURE =
    "key,en,pt_BR,fr_FR,es_ES,ru_RU,ja_JP,zh_CN\n"
    "greeting,Hello,Olá,Bonjour,Hola,Привет,こんにちは,你好\n"
    "only_en,Only English,,,,,,\n"
    "short,Short one,Curto\n"
    "multi,First\\nSecond,Primeira\\nSegunda\n"
    "key\\nwith_text,Found it\n"
    "key\\nbare,,,\n"
    "blank_everywhere,,,,,,,\n"
    "quoted,\"Comma, \"\"quotes\"\" and\n"
    "a real break\"\n"
    "dup,Old English,Antigo,Ancien\n"
    "\n"
    ",orphan text\n"
    "dup,New English\n"
    "wide,W-en,W-pt,W-fr,W-es,W-ru,W-ja,W-zh,beyond the header\n";

class I18nFixture : public testing::Test {
 protected:
  void SetUp() override {
    // With an empty path the table would be written to the root folder. A fatal failure in SetUp
    // also keeps the test body from running.
    ASSERT_FALSE(dir.path().empty());
    i18n._load_csv(dir.write("i18n.csv", FIXTURE),
                   [this](const std::string& m) { log.push_back(m); });
  }
  TempDir dir;
  I18n i18n;
  std::vector<std::string> log;
};

// A lookup tries the column of the current locale, then English, then gives back the key. An empty
// field and a missing one count the same. Backslash and n become a line break in texts but not in
// keys, so a key holding them is found, and returned, with the two characters unchanged. Keys
// without any text still count towards the size.
TEST_F(I18nFixture, LooksUpWithFallbackToEnglishThenTheKey) {
  struct Case {
    const char* locale;
    const char* key;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"en", "greeting", "Hello"},
      {"pt_BR", "greeting", "Olá"},
      {"ru_RU", "greeting", "Привет"},
      {"ja_JP", "greeting", "こんにちは"},
      {"zh_CN", "greeting", "你好"},
      {"fr_FR", "only_en", "Only English"},  // empty field
      {"zh_CN", "short", "Short one"},       // record ends before the column
      {"pt_BR", "short", "Curto"},           // the columns it has still count
      {"pt_BR", "multi", "Primeira\nSegunda"},
      {"en", "multi", "First\nSecond"},
      {"es_ES", "missing", "missing"},
      {"es_ES", "missing\\nkey", "missing\\nkey"},
      {"en", "key\\nwith_text", "Found it"},
      {"ja_JP", "key\\nbare", "key\\nbare"},  // no text anywhere: the key, as it stands
      {"ru_RU", "blank_everywhere", "blank_everywhere"},
      {"en", "quoted", "Comma, \"quotes\" and\na real break"},
      {"pt_BR", "dup", "New English"},  // the later record replaced the entry whole
      {"fr_FR", "dup", "New English"},
      {"zh_CN", "wide", "W-zh"},
  };
  for (const Case& c : cases) {
    i18n.set_locale(c.locale);
    // set_locale ignores codes it does not know, so a mistyped locale in the table would otherwise
    // be tested silently in the previous one.
    ASSERT_EQ(i18n.locale, c.locale);
    EXPECT_EQ(i18n.t(c.key), c.expected) << c.locale << " " << c.key;
  }
  // Blank lines and records without a key are skipped; "dup" counts once.
  EXPECT_EQ(i18n.size(), 10u);
  EXPECT_TRUE(log.empty());
}

TEST_F(I18nFixture, ColumnsFollowTheHeaderWhateverItsOrder) {
  // The first column holds the keys whatever its title, here "id" after a byte order mark. The
  // other columns are matched by their locale codes, not by position.
  i18n._load_csv(
      dir.write("other.csv", "\xEF\xBB\xBFid,pt_BR,en\r\nhello,Olá,Hello\r\nbye,,Bye\r\n"), {});
  // fr_FR has no column in this file and therefore falls back to English.
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"pt_BR", "Olá"}, {"en", "Hello"}, {"fr_FR", "Hello"}};
  for (const auto& [locale, text] : expected) {
    i18n.set_locale(locale);
    EXPECT_EQ(i18n.t("hello"), text) << locale;
  }
  i18n.set_locale("pt_BR");
  EXPECT_EQ(i18n.t("bye"), "Bye");
  EXPECT_EQ(i18n.t("greeting"), "greeting");  // the earlier table is gone
  EXPECT_EQ(i18n.size(), 2u);
}

// SetUp has already loaded a full table, so the size of 0 shows that a failed load empties the
// table instead of leaving the earlier texts in use.
TEST_F(I18nFixture, MissingFileLogsOnceAndYieldsKeys) {
  const std::string path = dir.path() + "/nowhere/i18n.csv";
  i18n._load_csv(path, [this](const std::string& m) { log.push_back(m); });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "I18n: " + path + " não encontrado");
  EXPECT_EQ(i18n.size(), 0u);
  i18n.set_locale("pt_BR");
  EXPECT_EQ(i18n.t("greeting"), "greeting");

  std::vector<std::string> own_log;
  // The constructor that takes a path loads at once and reports through the function it is given,
  // so the message arrives before any lookup.
  const I18n created(path, [&](const std::string& m) { own_log.push_back(m); });
  EXPECT_EQ(own_log.size(), 1u);
  EXPECT_EQ(created.t("menu_play"), "menu_play");
}

TEST_F(I18nFixture, UnreadableFileGivesAnEmptyTableSilently) {
  // The path names a folder: it exists, so it is not reported as missing, but it yields no
  // records.
  i18n._load_csv(dir.path(), [this](const std::string& m) { log.push_back(m); });
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(i18n.size(), 0u);
  EXPECT_EQ(i18n.t("greeting"), "greeting");
}

TEST(I18nLocale, CyclesThroughTheSevenLocalesAndWraps) {
  I18n i18n;
  EXPECT_EQ(i18n.locale, "en");
  EXPECT_EQ(i18n.locale_display_name(), "English");
  // Starting from "en", the seventh step returns to "en" and the eighth repeats the first, which
  // shows the wrap.
  const std::vector<std::pair<std::string, std::string>> cycle = {
      {"pt_BR", "Português (BR)"}, {"fr_FR", "Français"},      {"es_ES", "Español"},
      {"ru_RU", "Русский"},        {"ja_JP", "日本語"},        {"zh_CN", "中文"},
      {"en", "English"},           {"pt_BR", "Português (BR)"}};
  for (const auto& [code, name] : cycle) {
    // next_locale changes the current locale and also returns it, so it is called once per step.
    EXPECT_EQ(i18n.next_locale(), code);
    EXPECT_EQ(i18n.locale, code);
    EXPECT_EQ(i18n.locale_display_name(), name);
  }
}

TEST(I18nLocale, SetLocaleIgnoresUnknownCodes) {
  I18n i18n;
  i18n.set_locale("ja_JP");
  // Codes are compared exactly: other case, a bare language or a trailing space is not enough. An
  // ignored code leaves the current locale as it was and does not reset it to English.
  for (const char* code : {"de_DE", "", "JA_JP", "pt", "en "}) {
    i18n.set_locale(code);
    EXPECT_EQ(i18n.locale, "ja_JP") << "'" << code << "'";
  }
  i18n.set_locale("zh_CN");
  EXPECT_EQ(i18n.next_locale(), "en");
}

TEST(I18nLocale, UnknownCurrentLocaleShowsItsCodeAndStepsToTheFirst) {
  I18n i18n;
  // The field is public, and assigning it directly goes round the check in set_locale. From a code
  // outside the list, the cycle starts at the first locale.
  i18n.locale = "xx_XX";
  EXPECT_EQ(i18n.locale_display_name(), "xx_XX");
  EXPECT_EQ(i18n.next_locale(), "en");
}

}  // namespace
