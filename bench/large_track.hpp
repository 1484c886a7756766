// The largest track documents a code may carry, for the decoding and import benchmarks: an
// ordinary one (50 full phases and notes of varied words) and a hostile one (a phase carrying a
// member of 1.7 million empty objects), each just under the size a code may declare.
#pragma once

#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "tracks/track_code.hpp"

namespace bench_tracks {

using json = nlohmann::json;

// 50 full phases and notes of varied words, up to just under the largest size a code declares.
inline std::string large_document() {
  json doc = {{"format", TRACK_JSON_FORMAT}, {"track", {{"name", "Bench"}}}};
  json phase = {{"grid_width", 20},        {"grid_height", 30},    {"snake_start", {10, 15}},
                {"snake_start_dir", "up"}, {"door_enabled", true}, {"door_side", "left"},
                {"door_row", 12},          {"target_score", 40},   {"name", "Full"}};
  for (int i = 0; i < TRACK_MAX_OBSTACLES_PER_PHASE; ++i) {
    phase["obstacles"].push_back({i % GRID_W, i / GRID_W});
  }
  for (int i = 0; i < TRACK_MAX_FOOD_PER_PHASE; ++i) {
    phase["food_points"].push_back({i % GRID_W, 20 + i / GRID_W});
  }
  for (int i = 0; i < TRACK_MAX_PHASES; ++i) doc["phases"].push_back(phase);

  static const char* const WORDS[] = {"moss",  "stone",  "garden", "door",  "coil",
                                      "fruit", "wall",   "ember",  "river", "quiet",
                                      "climb", "velvet", "north",  "bend",  "lantern"};
  std::uint64_t seed = 12345;
  json notes = json::array();
  std::size_t budget = TRACK_CODE_MAX_BYTES - doc.dump().size() - 64;
  while (budget > 200) {
    std::string line;
    while (line.size() < 160) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      line += WORDS[(seed >> 33) % std::size(WORDS)];
      line += (seed >> 40) % 9 == 0 ? ", " : " ";
    }
    budget -= line.size() + 3;
    notes.push_back(std::move(line));
  }
  doc["notes"] = std::move(notes);
  return doc.dump();
}

// One phase whose member of its own holds 1.7 million empty objects.
inline std::string bloated_document() {
  std::string text = R"({"format":"velvetcrawl_track_v1","track":{"name":"Bloat"},"phases":[)"
                     R"({"grid_width":20,"grid_height":30,"snake_start":[5,5],)"
                     R"("snake_start_dir":"right","bloat":[)";
  for (int i = 0; i < 1'700'000; ++i) text += i == 0 ? "{}" : ",{}";
  text += "]}]}";
  return text;
}

}  // namespace bench_tracks
