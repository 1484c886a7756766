// The score store: classic records, level records and the best autoplay score, in
// highscores.json; the leaderboards derived from them; the scores screen.
#include "game/main.hpp"

void Main::_load_scores() {}
void Main::_save_scores() {}
void Main::_save_named_record(int, const std::string&) {}
void Main::_save_level_record(int, int, const std::string&) {}
nlohmann::json Main::_human_scores() const { return nlohmann::json::array(); }
nlohmann::json Main::_sorted_desc(const nlohmann::json& list) { return list; }
nlohmann::json Main::_get_all_time_top(int) const { return nlohmann::json::array(); }
nlohmann::json Main::_get_weekly_top(int) const { return nlohmann::json::array(); }
nlohmann::json Main::_get_daily_top(int) const { return nlohmann::json::array(); }
nlohmann::json Main::_get_level_top(int) const { return nlohmann::json::array(); }
bool Main::_qualifies_all_time(int) const { return false; }
bool Main::_qualifies_weekly(int) const { return false; }
bool Main::_qualifies_daily(int) const { return false; }
bool Main::_qualifies_as_record(int) const { return false; }
bool Main::_qualifies_as_level_record(int, int) const { return false; }
void Main::_reset_scores() {}
void Main::_update_best_autoplay_score(int) {}
void Main::_refresh_scores_panel() {}
void Main::_add_section_header(Column*, const std::string&, const std::string&) {}
void Main::_add_score_line_text(Column*, const std::string&) {}
