// A stored track: one element of "tracks" in tracks.json, kept as the JSON object it is stored
// as, so that every member it carries survives a load and a save unchanged.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

struct TrackRecord {
  nlohmann::json doc = nlohmann::json::object();

  std::string id() const { return text_member("id"); }
  std::string name() const { return text_member("name"); }
  // The phases; an empty array when the record has none (or something else under that key).
  const nlohmann::json& phases() const {
    static const nlohmann::json none = nlohmann::json::array();
    auto it = doc.find("phases");
    return it != doc.end() && it->is_array() ? *it : none;
  }
  bool loop_enabled() const {
    auto it = doc.find("loop_enabled");
    return it == doc.end() || !it->is_boolean() || it->get<bool>();
  }
  // The track's own records, made an array first if the record lacks one.
  nlohmann::json& scores() {
    auto it = doc.find("scores");
    if (it == doc.end() || !it->is_array()) doc["scores"] = nlohmann::json::array();
    return doc["scores"];
  }

 private:
  std::string text_member(const char* key) const {
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
};
