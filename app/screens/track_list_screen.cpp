// The track list: one row per imported track (its name, its number of phases, a button that opens
// it), or a word that the library is empty.
#include "app/main.hpp"
#include "app/screens/list_column.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"

namespace {
constexpr Color DIM{0.62f, 0.64f, 0.70f};
}  // namespace

void Main::_on_view_tracks_pressed() {
  _refresh_tracks_panel();
  if (tracks_list) tracks_list->scroll_to_top();
  _set_screen(AppState::TRACKS);
}

void Main::_refresh_tracks_panel() {
  Column* list = list_column(tracks_list);
  if (!list) return;
  while (!list->children.empty()) list->release_child(list->children.back().get());
  if (track_library.imported_tracks.empty()) {
    Label* empty = list->add<Label>(t("tracks_empty"), 24);
    empty->id = "tracks_empty";
    empty->set_wrap(true);
    empty->align = Align::CENTER;
    empty->color = DIM;
    empty->set_min_size({600, 0});
    return;
  }
  for (const std::shared_ptr<TrackRecord>& track : track_library.imported_tracks) {
    if (!track || track->is_opaque()) continue;
    Row* row = list->add<Row>(16);
    row->set_min_size({620, 84});
    Column* texts = row->add<Column>(4);
    texts->align = Align::BEGIN;
    Label* name = texts->add<Label>(track->name, 26);
    name->id = "track_name";
    name->set_wrap(true);  // a name of 40 wide letters would push the open button off the screen
    name->set_min_size({420, 0});
    const int phases = static_cast<int>(track->phases.size());
    Label* count = texts->add<Label>(phases == 1 ? tr_format(t("track_phase_singular"), 1)
                                                 : tr_format(t("track_phase_plural"), phases),
                                     20);
    count->id = "track_phase_count";
    count->color = DIM;
    count->set_min_size({420, 0});
    Button* open = row->add<Button>(t("track_open"), 24);
    open->id = "track_open:" + track->id;
    open->set_min_size({170, 64});
    const std::string id = track->id;
    open->on_pressed = [this, id] { _on_track_row_pressed(id); };
  }
}
