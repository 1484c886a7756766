// The scores screen: the four top lists and the best autoplay score, built anew at every opening
// from the score store; its section header and line builders also serve a track's top list.
#include <string>

#include "app/main.hpp"
#include "records/entry_reading.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"

namespace {

// A refresh empties the list's column and fills it again from top to bottom: each section is a
// header followed by its ranked lines, or by one text when there is nothing to rank. Entries
// arrive as JSON and are read through two helpers that put an empty name or 0 in place of a value
// that cannot be read, so such an entry still takes a line and a rank. The builders at the end
// append to whatever column they are given and ignore a null one.
constexpr double HEADER_ICON_SIZE = 28;
constexpr int HEADER_FONT_SIZE = 26;
constexpr int LINE_FONT_SIZE = 22;

std::string display_name(const nlohmann::json& e) {
  return records::entry_name(e).value_or("");
}

int int_member(const nlohmann::json& e, const char* key) {
  return records::entry_int(e, key).value_or(0);
}

}  // namespace

void Main::_refresh_scores_panel() {
  if (!scores_list || scores_list->children.empty()) return;
  Column* list = dynamic_cast<Column*>(scores_list->children.front().get());
  if (!list) return;
  list->children.clear();
  list->mark_dirty();

  // Ranks simply count the entries in the order the store returns them, so equal scores get
  // different numbers: 50, 50, 30 are shown as 1, 2 and 3.
  const auto add_ranked = [&](const nlohmann::json& top, const char* empty_key) {
    if (top.empty()) {
      _add_score_line_text(list, t(empty_key));
      return;
    }
    int position = 1;
    for (const nlohmann::json& e : top) {
      _add_score_line_text(
          list, tr_format("%d. %s — %d", position++, display_name(e), int_member(e, "score")));
    }
  };

  _add_section_header(list, t("section_top10_alltime"), "gold_medal");
  add_ranked(score_store._get_all_time_top(ScoreStore::ALL_TIME_TOP_SIZE), "empty_alltime");

  _add_section_header(list, t("section_top5_week"), "calendar");
  add_ranked(score_store._get_weekly_top(ScoreStore::WEEKLY_TOP_SIZE), "empty_week");

  _add_section_header(list, t("section_top3_today"), "sun");
  add_ranked(score_store._get_daily_top(ScoreStore::DAILY_TOP_SIZE), "empty_today");

  _add_section_header(list, t("section_top10_levels"), "mountain");
  const nlohmann::json levels = score_store._get_level_top(ScoreStore::LEVEL_TOP_SIZE);
  if (levels.empty()) {
    _add_score_line_text(list, t("empty_levels"));
  } else {
    int position = 1;
    for (const nlohmann::json& e : levels) {
      // The format comes from the translations, so each locale's text must take rank, name, level
      // and score in this order.
      _add_score_line_text(list, tr_format(t("score_line_level"), position++, display_name(e),
                                           int_member(e, "level"), int_member(e, "score")));
    }
  }

  _add_section_header(list, t("section_best_autoplay"), "robot");
  // A best score of 0 counts as no score yet and shows the empty text.
  _add_score_line_text(list, score_store.best_autoplay_score > 0
                                 ? tr_format(t("autoplay_points"), score_store.best_autoplay_score)
                                 : t("empty_autoplay"));
}

void Main::_add_section_header(Column* list, const std::string& text, const std::string& icon) {
  if (!list) return;
  Row* row = list->add<Row>(10);
  row->id = "section_header";
  // An empty icon name, or one for which _icon gives no path, leaves a header with text only.
  const std::string path = icon.empty() ? std::string() : _icon(icon);
  if (!path.empty()) {
    row->add<Image>(path)->set_min_size({HEADER_ICON_SIZE, HEADER_ICON_SIZE});
  }
  row->add<Label>(text, HEADER_FONT_SIZE);
}

void Main::_add_score_line_text(Column* list, const std::string& text) {
  if (!list) return;
  Label* line = list->add<Label>(text, LINE_FONT_SIZE);
  // Every line carries the same id, so the id tells the kind of widget, not a single line.
  line->id = "score_line";
  line->set_wrap(true);
}
