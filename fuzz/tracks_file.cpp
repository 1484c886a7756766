// tracks.json from arbitrary bytes. The game starts on it and lists the library; every track has
// an id of its own (one that another took first is given a new one); the first few tracks are
// opened and played (on autoplay, the board's rules checked after every tick), and a track record
// may be saved through the prompt. No stored track may be lost or changed except for the record
// added to its own list; the file written must hold exactly the library, and a second start must
// read the same back.
#include <cstdint>
#include <set>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "ui/widgets/line_edit.hpp"

namespace {

using vc_fuzz::json;

constexpr std::size_t TRACKS_PLAYED = 3;

json library(const Main& m) {
  json out = json::array();
  for (const auto& t : m.track_library.imported_tracks) out.push_back(t ? t->to_json() : json());
  return out;
}

// The stored track as it was, but for at most one entry added at the end of its scores.
bool same_but_a_record(const json& now, const json& before) {
  if (now == before) return true;
  if (!now.is_object() || !before.is_object()) return false;
  json a = now, b = before;
  const json scores_now = a.value("scores", json()), scores_before = b.value("scores", json());
  a.erase("scores");
  b.erase("scores");
  if (a != b || !scores_now.is_array() || scores_now.empty()) return false;
  json kept = scores_now;
  kept.erase(kept.end() - 1);
  return scores_before.is_array() ? kept == scores_before : kept.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vc_fuzz;
  begin_input();
  put_file("tracks.json", std::string_view(reinterpret_cast<const char*>(data), size));
  Game g;
  Main& m = g.main;
  const json loaded = library(m);
  std::set<std::string> ids;
  for (const auto& t : m.track_library.imported_tracks) {
    if (!t->is_opaque()) check(ids.insert(t->id).second, "two tracks share the id " + t->id);
  }

  check(g.press("menu_tracks") && m.app_state == AppState::TRACKS, "no track list");
  for (std::size_t i = 0; i < m.track_library.imported_tracks.size() && i < TRACKS_PLAYED; ++i) {
    if (m.track_library.imported_tracks[i]->is_opaque()) continue;
    const std::string id = m.track_library.imported_tracks[i]->id;
    m._on_track_row_pressed(id);
    g.layout();
    m._on_play_track_pressed();
    if (m.app_state != AppState::PLAYING) {
      m._on_track_detail_back_pressed();
      continue;
    }
    check(m.active_track == m.track_library.imported_tracks[i],
          "row " + std::to_string(i) + " plays another track");
    m._on_auto_play_pressed();  // autoplay keeps the snake alive through the phases
    g.play_checked(300);
    // The same track by hand, ended at once with a score that may enter its top 10.
    m.auto_play = false;
    m._start_new_game();
    m.mutable_round().score = 1 + static_cast<int>((size + i) % 97);
    m._end_game("wall");
    g.layout();
    if (m.name_entry_panel_visible) {
      m.name_field->set_text("Fuzz");
      check(g.press("btn_save"), "no save button on the record prompt");
    }
    m._on_menu_from_gameover_pressed();
    g.layout();
  }

  const json now = library(m);
  check(now.size() == loaded.size(), "the library lost or gained a track");
  for (std::size_t i = 0; i < now.size(); ++i) {
    check(same_but_a_record(now[i], loaded[i]), "stored track " + std::to_string(i) + " changed");
  }

  m.track_library._save_tracks();
  const auto file = get_file("tracks.json");
  check(file.has_value(), "tracks.json was not written");
  check(json::parse(*file, nullptr, false) == json{{"tracks", now}},
        "tracks.json does not hold the library");
  Game again;
  check(library(again.main) == now, "a second start reads another library back");
  return 0;
}
