// Arbitrary bytes as the JSON text inside a well-formed track code, so that every input reaches
// the parser and the document's rules. A document the decoder accepts is imported through the
// import screen, stored, and played on autoplay through its phases with the board's rules
// checked after every tick: a track that passes validation can never break the game.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "i18n/track_problem_text.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/text_edit.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vc_fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string code = code_of(text);
  const TrackDecodeResult r = decode_track_code(code);
  if (!r.ok) {
    check(!track_problem_text(r.problem, strings()).empty(), "a refused document has no message");
    return 0;
  }
  check(r.document.is_object() && validate_track_data(r.document).ok(),
        "an accepted document fails validation");

  begin_input();
  Game g;
  Main& m = g.main;
  check(g.press("menu_tracks") && g.press("tracks_import_new"), "cannot reach the import screen");
  m.track_code_field->set_text(code);
  check(g.press("track_import_validate"), "no validate button");
  check(m.app_state == AppState::TRACKS && m.track_library.imported_tracks.size() == 1,
        "an accepted code was not imported");
  const json stored = m.track_library.imported_tracks[0]->to_json();
  const auto file = get_file("tracks.json");
  check(file && json::parse(*file, nullptr, false) == json{{"tracks", json::array({stored})}},
        "tracks.json does not hold the imported track");
  check(stored.value("phases", json()) == json::parse(text, nullptr, false)["phases"],
        "the stored phases lost or changed what the document's phases carry");

  const std::string id = m.track_library.imported_tracks[0]->id;
  check(g.press("track_open:" + id) && g.press("btn_play"), "cannot play the imported track");
  check(m.app_state == AppState::PLAYING && m.active_track, "the track did not start");
  m._on_auto_play_pressed();
  g.play_checked(3000);
  return 0;
}
