// The end of a game: the record prompt or the game-over panel, and the entry of a name.
#include "game/main.hpp"
#include "ui/widgets/widget.hpp"

void Main::_show_game_over_panel() {
  name_entry_panel_visible = false;
  game_over_panel_visible = true;
  if (name_entry_panel) name_entry_panel->set_visible(false);
  if (game_over_panel) game_over_panel->set_visible(true);
}

void Main::_route_end_of_game() { _show_game_over_panel(); }
void Main::_prompt_new_record(int, int, bool, bool, const std::string&) {}
std::string Main::_join_pt(const std::vector<std::string>&) const { return {}; }
void Main::_on_save_name_pressed() { _show_game_over_panel(); }
void Main::_on_skip_name_pressed() { _show_game_over_panel(); }
bool Main::_qualifies_as_track_record(const TrackRecord&, int) const { return false; }
nlohmann::json Main::_get_track_top(const TrackRecord&, int) const { return nlohmann::json::array(); }
void Main::_save_tracks() {}
