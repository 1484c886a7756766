// The track library: the imported tracks in tracks.json, each with its own records, merged with
// what another instance saved meanwhile; the ids of new tracks and the library's size as saved.
//
// The operations keep the names the game's rules give them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/platform.hpp"
#include "core/random.hpp"
#include "tracks/track_record.hpp"

class TrackLibrary {
 public:
  // New ids draw on `rng`, a random source shared with the rest of the game...
  TrackLibrary(Platform& platform, Random& rng);
  // ...or on one of the library's own, seeded with `seed`.
  TrackLibrary(Platform& platform, std::uint64_t seed);
  TrackLibrary(const TrackLibrary&) = delete;
  TrackLibrary& operator=(const TrackLibrary&) = delete;

  // In library order; an element of the file that is not a track is kept as an opaque record.
  std::vector<std::shared_ptr<TrackRecord>> imported_tracks;

  // Loads tracks.json; a track without an id, or with one another track took first, gets a new
  // id, saved at once.
  void _load_tracks();
  // Saves the library, merged with what another instance saved since this one last read or
  // wrote the file.
  void _save_tracks();
  // A new track id ("trilha_<unix time>_<random>") that no track of the library has.
  std::string _new_track_id();
  std::shared_ptr<TrackRecord> _find_imported_track(const std::string& id) const;
  // The library's size as saved, in bytes (bounded by TRACK_LIBRARY_MAX_BYTES on import).
  std::size_t _library_size() const;

 private:
  void _merge_tracks(std::vector<std::shared_ptr<TrackRecord>> on_disk);
  std::string _new_track_id_among(const std::vector<std::shared_ptr<TrackRecord>>& others);

  Platform& platform_;
  Random own_rng_;
  Random& rng_;  // own_rng_ unless one was given
  // tracks.json as this instance last read or wrote it: a save merges what changed since.
  std::string file_base_;
};
