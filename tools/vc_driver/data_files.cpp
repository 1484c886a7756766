/*
 * Builds two JSON views: the stored text of a fixed list of data files, and the outcome of
 * decoding one track code.
 */
#include "tools/vc_driver/data_files.hpp"

#include "i18n/track_problem_text.hpp"
#include "tracks/track_code.hpp"

namespace {
constexpr const char* DATA_FILES[] = {"highscores.json", "options.json", "tracks.json"};
}  // namespace

json data_files_json(Platform& platform) {
  json out = json::object();
  for (const char* name : DATA_FILES) {
    const std::optional<std::string> text = platform.read_data_file(name);
    // The text goes in as one string, unparsed, so a file with malformed JSON still shows.
    out[name] = text ? json(*text) : json(nullptr);
  }
  return out;
}

json decoded_json(const std::string& text, const I18n& i18n) {
  const TrackDecodeResult r = decode_track_code(text);
  return {{"ok", r.ok},
          {"error", track_problem_text(r.problem, i18n)},
          {"data", r.ok ? json::parse(r.text, nullptr, false) : json(nullptr)}};
}
