// The track library (tracks/track_library.hpp).
#include "tracks/track_library.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/json_values.hpp"
#include "tracks/track_code.hpp"

namespace {
constexpr const char* TRACKS_FILE = "tracks.json";
// tracks.json holds validated tracks two levels down (the object, its list): anything nested
// deeper was not written by the game.
constexpr int TRACKS_FILE_MAX_DEPTH = TRACK_JSON_MAX_DEPTH + 2;

// The records of a tracks.json text that reads as the library; nothing for any other content.
std::optional<std::vector<std::shared_ptr<TrackRecord>>> read_tracks_file(std::string_view text) {
  if (!json_depth_within(text, TRACKS_FILE_MAX_DEPTH)) return std::nullopt;
  return read_track_records(text);
}

using TrackMap = std::unordered_map<std::string, std::shared_ptr<TrackRecord>>;
TrackMap by_id(const std::vector<std::shared_ptr<TrackRecord>>& records) {
  TrackMap out;
  for (const auto& r : records) {
    if (r && !r->is_opaque()) out.emplace(r->id, r);
  }
  return out;
}
}  // namespace

TrackLibrary::TrackLibrary(Platform& platform, Random& rng) : platform_(platform), rng_(rng) {}

TrackLibrary::TrackLibrary(Platform& platform, std::uint64_t seed)
    : platform_(platform), own_rng_(seed), rng_(own_rng_) {}

void TrackLibrary::_load_tracks() {
  imported_tracks.clear();
  file_base_.clear();
  const std::optional<std::string> content = platform_.read_data_file(TRACKS_FILE);
  if (!content) return;
  auto records = read_tracks_file(*content);
  if (!records) return;
  imported_tracks = std::move(*records);
  file_base_ = *content;
  // Every row must open, play, record and delete its own track: a track whose id another one
  // took first (or that has none) gets a new one, written at once.
  std::unordered_set<std::string> seen;
  bool renamed = false;
  for (const auto& track : imported_tracks) {
    if (!track || track->is_opaque()) continue;
    if (track->id.empty() || !seen.insert(track->id).second) {
      track->id = _new_track_id();
      seen.insert(track->id);
      renamed = true;
    }
  }
  if (renamed) _save_tracks();
}

std::string TrackLibrary::_new_track_id() {
  for (;;) {
    std::string id = "trilha_" + std::to_string(platform_.unix_time()) + "_" +
                     std::to_string(rng_.uniform_int(100000));
    if (!_find_imported_track(id)) return id;
  }
}

std::shared_ptr<TrackRecord> TrackLibrary::_find_imported_track(const std::string& id) const {
  for (const std::shared_ptr<TrackRecord>& track : imported_tracks) {
    if (track && !track->is_opaque() && track->id == id) return track;
  }
  return nullptr;
}

void TrackLibrary::_merge_tracks(std::vector<std::shared_ptr<TrackRecord>> theirs) {
  // Three versions of the library: theirs (on disk now), the base (as this instance last read or
  // wrote it) and ours. A track is known by its id; its records merge as lists.
  const auto base_records =
      read_tracks_file(file_base_).value_or(std::vector<std::shared_ptr<TrackRecord>>());
  const TrackMap base = by_id(base_records), ours = by_id(imported_tracks);
  const TrackMap on_disk = by_id(theirs);
  static const nlohmann::json none = nlohmann::json::array();
  auto base_scores = [&](const std::string& id) -> const nlohmann::json& {
    auto it = base.find(id);
    return it == base.end() ? none : it->second->scores;
  };

  std::vector<std::shared_ptr<TrackRecord>> merged;
  for (const auto& t : theirs) {
    if (!t) continue;
    if (t->is_opaque()) {
      merged.push_back(t);
      continue;
    }
    const auto mine = ours.find(t->id);
    const bool in_base = base.count(t->id) != 0;
    if (mine != ours.end() && (in_base || mine->second->phases_text() == t->phases_text())) {
      // Both hold it: ours stays the very record (a game may be playing it), with both records.
      mine->second->scores = merge_lists(t->scores, base_scores(t->id), mine->second->scores);
      merged.push_back(mine->second);
    } else if (in_base && t->scores == base_scores(t->id)) {
      // Deleted here, and nobody saved a record on it since: it stays deleted.
    } else {
      merged.push_back(t);  // new there, or a record was saved on it there since we deleted it
    }
  }
  for (const auto& t : imported_tracks) {
    if (!t || t->is_opaque()) continue;
    const auto there = on_disk.find(t->id);
    if (there != on_disk.end() && std::find(merged.begin(), merged.end(), t) != merged.end()) {
      continue;  // merged above
    }
    const bool in_base = base.count(t->id) != 0;
    // Deleted there, and no record saved on it here since: it stays deleted.
    if (in_base && there == on_disk.end() && t->scores == base_scores(t->id)) continue;
    if (there != on_disk.end()) t->id = _new_track_id_among(merged);  // two imports drew one id
    merged.push_back(t);
  }
  imported_tracks = std::move(merged);
}

std::string TrackLibrary::_new_track_id_among(
    const std::vector<std::shared_ptr<TrackRecord>>& others) {
  for (;;) {
    std::string id = _new_track_id();
    if (std::none_of(others.begin(), others.end(),
                     [&](const auto& t) { return t && !t->is_opaque() && t->id == id; })) {
      return id;
    }
  }
}

void TrackLibrary::_save_tracks() {
  std::string content;
  const bool written = platform_.update_data_file(
      TRACKS_FILE, [&](const std::optional<std::string>& disk) -> std::optional<DataFileWrite> {
        DataFileWrite out;
        if (disk && *disk != file_base_) {
          if (auto theirs = read_tracks_file(*disk)) {
            _merge_tracks(std::move(*theirs));
          } else {
            out.set_aside_current = true;  // unreadable: kept aside, never lost
          }
          file_base_ = *disk;
        }
        content = write_track_records(imported_tracks);
        out.content = content;
        return out;
      });
  if (written) file_base_ = std::move(content);
}

std::size_t TrackLibrary::_library_size() const {
  std::size_t n = 0;
  for (const auto& t : imported_tracks) n += t ? t->stored_size() : 0;
  return n;
}
