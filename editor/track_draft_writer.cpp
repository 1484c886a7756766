// Writing a draft as the game's JSON document, in the one form track_draft.hpp describes.
#include <nlohmann/json.hpp>

#include "editor/json_text.hpp"
#include "editor/track_draft.hpp"
#include "tracks/track_code.hpp"
#include "tracks/track_code_writer.hpp"

namespace {

constexpr std::size_t WRAP_COLUMN = 100;

std::string json_string(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string cell_text(Cell c) {
  return "[" + std::to_string(c.x) + "," + std::to_string(c.y) + "]";
}

std::string_view dir_name(Cell dir) {
  if (dir == DIR_UP) return "up";
  if (dir == DIR_DOWN) return "down";
  if (dir == DIR_LEFT) return "left";
  return "right";
}

// Appends an object's members one by one, indented for the file or compact for the code.
class ObjectWriter {
 public:
  ObjectWriter(std::string& out, bool pretty, int depth)
      : out_(out), pretty_(pretty), depth_(depth) {
    out_ += '{';
  }

  // The key's JSON text given whole (a member of the phase's own keeps its key as written).
  void raw_key(std::string_view key_json) {
    if (!first_) out_ += ',';
    first_ = false;
    if (pretty_) {
      out_ += '\n';
      indent(depth_ + 1);
    }
    out_ += key_json;
    out_ += pretty_ ? ": " : ":";
  }
  void key(std::string_view key) { raw_key(json_string(key)); }
  void member(std::string_view name, std::string_view value_text) {
    key(name);
    out_ += value_text;
  }
  void cells(std::string_view name, const std::vector<Cell>& cells) {
    key(name);
    if (cells.empty()) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    if (!pretty_) {
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out_ += ',';
        out_ += cell_text(cells[i]);
      }
      out_ += ']';
      return;
    }
    // Rows of cells, as many to a row as fit within the column limit.
    const std::size_t row_indent = 2 * static_cast<std::size_t>(depth_ + 2);
    std::string row;
    for (const Cell c : cells) {
      const std::string item = cell_text(c);
      if (!row.empty() && row_indent + row.size() + 2 + item.size() > WRAP_COLUMN) {
        out_ += '\n';
        indent(depth_ + 2);
        out_ += row;
        out_ += ',';
        row.clear();
      }
      if (!row.empty()) row += ", ";
      row += item;
    }
    out_ += '\n';
    indent(depth_ + 2);
    out_ += row;
    out_ += '\n';
    indent(depth_ + 1);
    out_ += ']';
  }
  // The members of an object's text (a draft's members of their own), each after the others.
  void extra_members(std::string_view object_text) {
    const auto members = json_object_members(object_text);
    if (!members) return;
    for (const JsonMemberText& m : *members) {
      raw_key(m.key);
      out_ += compact_json_text(m.value);
    }
  }
  void close() {
    if (pretty_ && !first_) {
      out_ += '\n';
      indent(depth_);
    }
    out_ += '}';
  }

 private:
  void indent(int depth) { out_.append(2 * static_cast<std::size_t>(depth), ' '); }

  std::string& out_;
  bool pretty_;
  int depth_;
  bool first_ = true;
};

void write_phase(std::string& out, const DraftPhase& p, bool pretty, int depth) {
  ObjectWriter w(out, pretty, depth);
  w.member("name", json_string(p.name));
  w.member("grid_width", std::to_string(GRID_W));
  w.member("grid_height", std::to_string(GRID_H));
  if (p.snake_start) w.member("snake_start", cell_text(*p.snake_start));
  w.member("snake_start_dir", json_string(dir_name(p.snake_start_dir)));
  w.cells("obstacles", p.obstacles);
  w.cells("food_points", p.food_points);
  w.member("door_enabled", p.door_enabled ? "true" : "false");
  // A door's place is kept while the door is off, so that switching it on again finds it there.
  if (p.door_enabled || p.door_side != DIR_RIGHT || p.door_row != GRID_H / 2) {
    w.member("door_side", json_string(p.door_side == DIR_LEFT ? "left" : "right"));
    w.member("door_row", std::to_string(p.door_row));
  }
  if (p.target_score) w.member("target_score", std::to_string(*p.target_score));
  w.extra_members(p.extra_members);
  w.close();
}

std::string write_document(const TrackDraft& draft, bool pretty) {
  std::string out;
  ObjectWriter doc(out, pretty, 0);
  doc.member("format", json_string(TRACK_JSON_FORMAT));
  doc.key("track");
  {
    ObjectWriter track(out, pretty, 1);
    track.member("name", json_string(draft.name));
    track.member("description", json_string(draft.description));
    track.member("loop_enabled", draft.loop_enabled ? "true" : "false");
    track.extra_members(draft.track_extra_members);
    track.close();
  }
  doc.key("phases");
  out += '[';
  for (std::size_t i = 0; i < draft.phases.size(); ++i) {
    if (i > 0) out += ',';
    if (pretty) out += "\n    ";
    write_phase(out, draft.phases[i], pretty, 2);
  }
  if (pretty && !draft.phases.empty()) out += "\n  ";
  out += ']';
  doc.extra_members(draft.extra_members);
  doc.close();
  if (pretty) out += '\n';
  return out;
}

}  // namespace

std::string draft_to_document_text(const TrackDraft& draft) {
  return write_document(draft, true);
}

std::string draft_to_compact_text(const TrackDraft& draft) {
  return write_document(draft, false);
}

std::string draft_to_code(const TrackDraft& draft) {
  return encode_track_code(draft_to_compact_text(draft));
}
