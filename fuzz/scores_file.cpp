// highscores.json from arbitrary bytes. The game starts on it and shows the scores screen; a
// game ends with a score that may be a record, whose name is saved through the prompt; then the
// file is written back. No stored entry may be lost or changed, the file written must be JSON
// holding exactly what the game holds, and a second start must read the same back.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "ui/widgets/line_edit.hpp"

namespace {

using vc_fuzz::json;

// `list` begins with every element of `prefix`, in order, and has at most `extra` more.
bool keeps(const json& list, const json& prefix, std::size_t extra) {
  if (!list.is_array() || !prefix.is_array()) return false;
  if (list.size() < prefix.size() || list.size() > prefix.size() + extra) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (list[i] != prefix[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vc_fuzz;
  begin_input();
  put_file("highscores.json", std::string_view(reinterpret_cast<const char*>(data), size));
  Game g;
  Main& m = g.main;
  check(m.score_store.all_scores.is_array() && m.score_store.level_scores.is_array(),
        "the loaded lists are not lists");
  const json entries = m.score_store.all_scores, levels = m.score_store.level_scores;

  check(g.press("menu_scores") && m.app_state == AppState::SCORES, "no scores screen");
  check(g.press("btn_back"), "no way back from the scores screen");

  // A classic game with levels on ends; a record's name is saved.
  m.options.levels_enabled = true;
  check(g.press("menu_play") && m.app_state == AppState::PLAYING, "no game starts");
  m.mutable_round().score = 1 + static_cast<int>(size % 997);
  m._end_game("wall");
  g.layout();
  if (m.name_entry_panel_visible) {
    m.name_field->set_text("Fuzz");
    check(g.press("btn_save"), "no save button on the record prompt");
  }
  check(keeps(m.score_store.all_scores, entries, 1), "a stored score entry was lost or changed");
  check(keeps(m.score_store.level_scores, levels, 1), "a stored level entry was lost or changed");

  m.score_store._save_scores();
  const auto file = get_file("highscores.json");
  check(file.has_value(), "highscores.json was not written");
  const json doc = json::parse(*file, nullptr, false);
  check(doc == json{{"entries", m.score_store.all_scores},
                    {"best_autoplay_score", m.score_store.best_autoplay_score},
                    {"level_scores", m.score_store.level_scores}},
        "highscores.json does not hold what the game holds");

  Game again;
  check(again.main.score_store.all_scores == m.score_store.all_scores &&
            again.main.score_store.level_scores == m.score_store.level_scores &&
            again.main.score_store.best_autoplay_score == m.score_store.best_autoplay_score,
        "a second start reads other scores back");
  return 0;
}
