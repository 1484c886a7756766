/*
 * Keeps a table of named game fields and uses it to show them all as one JSON object or to change
 * several at once. Each entry pairs a getter with an optional stager, which checks a JSON value
 * and returns a closure that will write it. snapshot runs every getter; set_fields first stages
 * every value and runs the closures only when none was refused, so a bad field cannot leave the
 * others half applied. The table holds member pointers and functions but no game object, so Main
 * is passed in on each use.
 */
#include "tools/vc_driver/fields.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "tools/vc_driver/widgets.hpp"
#include "ui/widgets/widget.hpp"

namespace {

// A checked value waiting to be written: set applies these only when every field has passed.
using Staged = std::function<void(Main&)>;
using Getter = std::function<json(const Main&, const HeadlessPlatform&)>;
using Stager = std::function<bool(const json&, Staged&, std::string&)>;

// One table entry. The stager gets no Main, so checking a value cannot change the game; the write
// happens later through the closure it hands back.
struct Field {
  Getter get;
  Stager stage;  // empty for a field that can only be read
};

// These overloads are picked by the type of the member that checked or plain registers, so a field
// of a new type may need one more here.
json to_json_value(bool v) {
  return v;
}
json to_json_value(int v) {
  return v;
}
json to_json_value(double v) {
  return v;
}
// A raw char pointer would not come here: its built-in conversion to bool outranks building a
// std::string.
json to_json_value(const std::string& v) {
  return v;
}
json to_json_value(Cell c) {
  return cell_json(c);
}
json to_json_value(const std::vector<Cell>& v) {
  return cells_json(v);
}
// The snake reads and writes as its list of cells, head first.
json to_json_value(const SnakeBody& v) {
  return cells_json(v.to_vector());
}
// The cells are read into a list of their own first, so `out` keeps its old body when the value is
// refused.
bool read_snake(const json& j, SnakeBody& out, std::string& err) {
  std::vector<Cell> cells;
  if (!read_value(j, cells, err)) return false;
  out = cells;
  return true;
}

// The fruit on the board, with each fruit's age in seconds.
json food_json(const Main& m) {
  json out = json::array();
  for (const FoodItem& f : m.round().food_list) {
    // Shown as an age and not as a spawn time, so the value does not depend on when the clock
    // started: at time 12.0 a fruit spawned at 9.5 shows 2.5.
    out.push_back({{"pos", cell_json(f.pos)}, {"age", m.now() - f.spawn_time}});
  }
  return out;
}

// Reads the same form that food_json writes. The list is built aside and moved into `out` at the
// end, so one bad fruit refuses the whole list.
bool read_food(const json& j, std::vector<std::pair<Cell, double>>& out, std::string& err) {
  if (!j.is_array()) {
    err = "expected a list of {\"pos\": [x, y], \"age\": seconds}";
    return false;
  }
  std::vector<std::pair<Cell, double>> items;
  for (const json& e : j) {
    if (!e.is_object()) {
      err = "expected a fruit {\"pos\": [x, y], \"age\": seconds}";
      return false;
    }
    const json* pos = member(e, "pos", err);
    Cell c;
    if (!pos || !read_value(*pos, c, err)) return false;
    double age = 0.0;
    // The age may be left out, which makes the fruit new; a value that is present but malformed is
    // an error, not a zero.
    if (e.contains("age") && !read_value(e["age"], age, err)) return false;
    items.emplace_back(c, age);
  }
  out = std::move(items);
  return true;
}

// A number from `lo` to `hi`: the options file's range. Loading clamps a stored value into it; a
// set outside it is refused, so that a scenario never holds a value the game could not have.
template <class T>
auto within(T lo, T hi) {
  // Returns a reader that checked can use, with the limits copied into it because it outlives this
  // call. Both ends count as inside: with 0.0 and 1.0, the values 0 and 1 pass and 1.5 is refused.
  return [lo, hi](const json& j, T& out, std::string& err) {
    T v{};
    if (!read_value(j, v, err)) return false;
    if (v < lo || v > hi) {
      err = fmt::format("expected a number from {} to {}", lo, hi);
      return false;
    }
    out = v;
    return true;
  };
}

// The library as a list: {"id", "name", "phase_count"} per track, in library order.
json tracks_json(const Main& m) {
  json out = json::array();
  for (const std::shared_ptr<TrackRecord>& t : m.track_library.imported_tracks) {
    // Empty entries and opaque records are left out, so this list can be shorter than the library
    // and its positions need not match the library's.
    if (!t || t->is_opaque()) continue;
    out.push_back({{"id", t->id}, {"name", t->name}, {"phase_count", t->phases.size()}});
  }
  return out;
}

// A panel that does not exist counts as hidden, so the getters need no null check of their own.
bool shown(const Widget* w) {
  return w && w->is_visible_in_tree();
}

// An empty object clears the fruit, the same form the getter shows when there is none, so a value
// taken from a snapshot can be set again. Any other object needs both "pos" and "type".
bool read_power_fruit(const json& j, std::optional<PowerFruit>& out, std::string& err) {
  if (!j.is_object()) {
    err = "expected {} or {\"pos\": [x, y], \"type\": name}";
    return false;
  }
  if (j.empty()) {
    out.reset();
    return true;
  }
  PowerFruit pf;
  const json* pos = member(j, "pos", err);
  if (!pos || !read_value(*pos, pf.pos, err)) return false;
  const json* type = member(j, "type", err);
  if (!type || !read_value(*type, pf.type, err)) return false;
  out = pf;
  return true;
}

// Follows the convention of read_power_fruit: {} removes the mouse, and otherwise "pos" is
// required.
bool read_mouse(const json& j, std::optional<MouseState>& out, std::string& err) {
  if (!j.is_object()) {
    err = "expected {} or {\"pos\": [x, y]}";
    return false;
  }
  if (j.empty()) {
    out.reset();
    return true;
  }
  MouseState ms;
  const json* pos = member(j, "pos", err);
  if (!pos || !read_value(*pos, ms.pos, err)) return false;
  out = ms;
  return true;
}

// Registers every field once, in its constructor, and is only read afterwards. The private helpers
// build the getter and the stager from a member pointer, so most fields take one line; those with
// a special form pass their own functions to add.
class FieldTable {
 public:
  // The last argument of plain says whether set may write the field. Fields registered through get
  // are read-only.
  FieldTable() {
    // Time.
    get("time", [](const Main&, const HeadlessPlatform& p) { return json(p.virtual_now); });
    get("unix_time", [](const Main&, const HeadlessPlatform& p) { return json(p.unix_time()); });
    // Screens.
    get("app_state", [](const Main& m, auto&) { return json(app_state_name(m.app_state)); });
    get("layout_mode", [](const Main& m, auto&) { return json(layout_mode_name(m.layout_mode)); });
    get("board_offset", [](const Main& m, auto&) {
      return json::array({m.board_offset_x, m.board_offset_y});
    });
    // The panels as the player sees them.
    get("game_over_panel_visible",
        [](const Main& m, auto&) { return json(shown(m.game_over_panel)); });
    get("name_entry_panel_visible",
        [](const Main& m, auto&) { return json(shown(m.name_entry_panel)); });
    // Game.
    get("last_end_game_cause", [](const Main& m, auto&) {
      // The cause is optional, and null stands for a round with no cause recorded.
      const std::optional<DeathCause>& cause = m.round().last_end_game_cause;
      return cause ? json(death_cause_name(*cause)) : json(nullptr);
    });
    plain("game_over", &Round::game_over, false);
    plain("score", &Round::score, true);
    plain("auto_play", &Main::auto_play, true);
    plain("was_auto_play_run", &Round::was_auto_play_run, false);
    plain("debug_test_mode", &Main::debug_test_mode, true);
    plain("current_level", &Round::current_level, true);
    plain("next_level_score", &Round::next_level_score, true);
    plain("next_phase_score", &Round::next_phase_score, true);
    // Board.
    checked("snake", &Round::snake, read_snake);
    checked("direction", &Round::direction, read_direction);
    checked("direction_queue", &Round::direction_queue, read_directions);
    add(
        "food_list", [](const Main& m, auto&) { return food_json(m); },
        [](const json& j, Staged& staged, std::string& err) {
          std::vector<std::pair<Cell, double>> items;
          if (!read_food(j, items, err)) return false;
          // Captures the list by value, because the local one is gone by the time the closure
          // runs.
          staged = [items](Main& m) {
            std::vector<FoodItem>& food = m.mutable_round().food_list;
            food.clear();
            // Turns the age back into a spawn time with the clock at the moment of writing: at
            // time 12.0 an age of 2.5 gives 9.5, which food_json shows as 2.5 again.
            for (const auto& [pos, age] : items) food.push_back({pos, m.now() - age});
          };
          return true;
        });
    plain("food_count", &OptionsStore::food_count, true);
    plain("obstacles", &Round::obstacles, true);
    // Effects.
    add(
        "power_fruit",
        [](const Main& m, auto&) {
          const std::optional<PowerFruit>& pf = m.round().power_fruit;
          if (!pf) return json::object();
          return json{{"pos", cell_json(pf->pos)}, {"type", power_fruit_kind_name(pf->type)}};
        },
        staging(&Round::power_fruit, read_power_fruit));
    plain("phase_mode_active", &Round::phase_mode_active, true);
    plain("speed_boost_active", &Round::speed_boost_active, true);
    checked("wide_level", &Round::wide_level, within(0, WIDE_MAX_LEVEL));
    // Mouse.
    add(
        "mouse",
        [](const Main& m, auto&) {
          const std::optional<MouseState>& mouse = m.round().mouse;
          return mouse ? json{{"pos", cell_json(mouse->pos)}} : json::object();
        },
        staging(&Round::mouse, read_mouse));
    plain("mouse_burrow", &Round::mouse_burrow, true);
    plain("mouse_appeared_this_level", &Round::mouse_appeared_this_level, true);
    // Doors.
    plain("door_open", &Round::door_open, true);
    plain("door_row", &Round::door_row, true);
    checked("door_exit_dir", &Round::door_exit_dir, read_direction);
    plain("door_crossing_active", &Round::door_crossing_active, false);
    plain("door_crossing_paused", &Round::door_crossing_paused, false);
    plain("door_crossing_ticks_elapsed", &Round::door_crossing_ticks_elapsed, false);
    // Speed.
    checked("base_speed", &Round::base_speed, read_positive);
    checked("max_speed_mps", &OptionsStore::max_speed_mps, within(MIN_SPEED_MPS, MAX_SPEED_MPS));
    get("move_interval", [](const Main& m, auto&) { return json(m.round().move_timer.period()); });
    get("displayed_speed_mps",
        [](const Main& m, auto&) { return json(m.round().displayed_speed_mps()); });
    // Timers.
    get("timers", [](const Main& m, auto&) {
      json out = json::object();
      // Timers of the controller and of the round share one object keyed by name. The round's come
      // second, so they would replace an entry of the same name.
      for (const Timer* t : m.timers.timers()) {
        out[t->name()] = {
            {"running", t->running()}, {"period", t->period()}, {"left", t->time_left()}};
      }
      // A round timer's remaining time is asked of Main, whereas the timers above report their
      // own.
      for (const RoundTimer* t : m.round().timer_list()) {
        out[t->name()] = {
            {"running", t->running()}, {"period", t->period()}, {"left", m.time_left(*t)}};
      }
      return out;
    });
    // Options (max_speed_mps is above with the speed).
    plain("assisted_gameplay_enabled", &OptionsStore::assisted_gameplay_enabled, true);
    plain("power_fruits_enabled", &OptionsStore::power_fruits_enabled, true);
    plain("wide_fruit_enabled", &OptionsStore::wide_fruit_enabled, true);
    plain("rotten_fruits_enabled", &OptionsStore::rotten_fruits_enabled, true);
    plain("mouse_hunt_enabled", &OptionsStore::mouse_hunt_enabled, true);
    plain("levels_enabled", &OptionsStore::levels_enabled, true);
    plain("autoplay_auto_restart_enabled", &OptionsStore::autoplay_auto_restart_enabled, true);
    plain("last_player_name", &OptionsStore::last_player_name, true);
    plain("sound_enabled", &OptionsStore::sound_enabled, true);
    checked("music_volume", &OptionsStore::music_volume, within(0.0, 1.0));
    add(
        "locale", [](const Main& m, auto&) { return json(m.i18n.locale); },
        [](const json& j, Staged& staged, std::string& err) {
          std::string code;
          if (!read_value(j, code, err)) return false;
          // Checked here, while a refusal can still stop the whole set, and not when the value is
          // written.
          if (std::find(I18n::LOCALES.begin(), I18n::LOCALES.end(), code) == I18n::LOCALES.end()) {
            err = "unknown locale \"" + code + "\"";
            return false;
          }
          // Goes through set_locale instead of assigning the locale member directly. The rebuild
          // that a language change calls for is completed by the after_event call that ends the
          // command.
          staged = [code](Main& m) { m.i18n.set_locale(code); };
          return true;
        });
    // HUD.
    get("hud", [](const Main& m, auto&) { return hud_json(m); });
    // Tracks.
    get("imported_tracks", [](const Main& m, auto&) { return tracks_json(m); });
    plain("selected_track_id", &Main::selected_track_id, false);
    get("active_track", [](const Main& m, auto&) {
      // Shows only the id; null means that no track is active.
      return m.active_track ? json(m.active_track->id) : json(nullptr);
    });
    plain("active_track_phase_index", &Round::active_track_phase_index, true);
    plain("active_track_completed", &Round::active_track_completed, true);
    // Records, as the score file keeps them (last_player_name is with the options).
    get("all_scores", [](const Main& m, auto&) { return m.score_store.all_scores; });
    get("level_scores", [](const Main& m, auto&) { return m.score_store.level_scores; });
    get("best_autoplay_score",
        [](const Main& m, auto&) { return json(m.score_store.best_autoplay_score); });
    plain("pending_score", &Main::pending_score, false);
    plain("pending_track_id", &Main::pending_track_id, false);
  }

  const std::map<std::string, Field>& fields() const { return fields_; }

 private:
  // Assigning by name means that a second registration under the same name replaces the first
  // without any warning.
  void add(const char* name, Getter g, Stager s) { fields_[name] = {std::move(g), std::move(s)}; }
  // The null stager becomes an empty std::function, which is how set_fields recognises a read-only
  // field.
  void get(const char* name, Getter g) { add(name, std::move(g), nullptr); }

  // A field of the controller, of its round or of its options: where it is read, and where a set
  // writes it.
  template <class T>
  static const T& field_of(const Main& m, T Main::*member) {
    // The overloads of field_of let one helper serve three owners: the member pointer's class
    // selects the object, and the constness of Main selects reading or writing.
    return m.*member;
  }
  template <class T>
  static const T& field_of(const Main& m, T Round::*member) {
    return m.round().*member;
  }
  template <class T>
  static T& field_of(Main& m, T Main::*member) {
    return m.*member;
  }
  template <class T>
  static T& field_of(Main& m, T Round::*member) {
    // Writing needs mutable_round, while the const overload above reads through round.
    return m.mutable_round().*member;
  }
  template <class T>
  static const T& field_of(const Main& m, T OptionsStore::*member) {
    return m.options.*member;
  }
  template <class T>
  static T& field_of(Main& m, T OptionsStore::*member) {
    return m.options.*member;
  }

  // A field whose value is set by a reader of its own (a direction, a number above 0, ...).
  template <class T, class Owner, class Reader>
  static Stager staging(T Owner::*member, Reader read) {
    // Two closures are nested here: the outer one checks and is kept in the table, the inner one
    // carries the checked value until it is written. Both hold copies, since `v` ends with the
    // check.
    return [member, read](const json& j, Staged& staged, std::string& err) {
      T v{};
      if (!read(j, v, err)) return false;
      // Main is not const here, so the writing overload of field_of is chosen.
      staged = [member, v](Main& m) { field_of(m, member) = v; };
      return true;
    };
  }

  // Only reading the JSON is special for these fields; they are still shown through to_json_value.
  template <class T, class Owner, class Reader>
  void checked(const char* name, T Owner::*member, Reader read) {
    add(
        name, [member](const Main& m, auto&) { return to_json_value(field_of(m, member)); },
        staging(member, read));
  }

  // A field of a plain kind, shown and read in its usual form.
  template <class T, class Owner>
  void plain(const char* name, T Owner::*member, bool settable) {
    // Stays empty for a read-only field. The branch below is an ordinary if, compiled either way,
    // so even a field that cannot be set needs a type that read_value accepts.
    Stager s;
    if (settable) {
      s = staging(member,
                  [](const json& j, T& v, std::string& err) { return read_value(j, v, err); });
    }
    add(
        name, [member](const Main& m, auto&) { return to_json_value(field_of(m, member)); },
        std::move(s));
  }

  // Ordered by name, so the order of registration has no effect on lookups or on the snapshot.
  std::map<std::string, Field> fields_;
};

// Built on the first call and shared from then on; a function-local static is initialised exactly
// once.
const FieldTable& table() {
  static const FieldTable t;
  return t;
}

}  // namespace

// Calls every getter, read-only fields included, and takes Main as const, so taking a snapshot
// goes through the reading side only.
json snapshot(const Main& main, const HeadlessPlatform& platform) {
  json out = json::object();
  for (const auto& [name, field] : table().fields()) out[name] = field.get(main, platform);
  return out;
}

// Works in two passes, checking and then writing. With {"score": 5, "nope": 1} the unknown name
// refuses the command, and the score keeps its old value even if it was staged first.
bool set_fields(Main& main, const json& fields, std::string& err) {
  std::vector<Staged> staged;
  for (const auto& [name, value] : fields.items()) {
    // The command object arrives whole, so its name is skipped here; no field can therefore be
    // called "cmd" or "command".
    if (name == "cmd" || name == "command") continue;
    const auto it = table().fields().find(name);
    if (it == table().fields().end()) {
      err = "unknown field \"" + name + "\"";
      return false;
    }
    // Must come before the call below, since calling an empty std::function throws.
    if (!it->second.stage) {
      err = "field \"" + name + "\" cannot be set";
      return false;
    }
    Staged s;
    std::string why;
    if (!it->second.stage(value, s, why)) {
      err = "field \"" + name + "\": " + why;
      return false;
    }
    staged.push_back(std::move(s));
  }
  // A set with no fields besides the command's name is refused, so a forgotten field does not pass
  // as a success.
  if (staged.empty()) {
    err = "no field to set";
    return false;
  }
  // Nothing above this line has written to the game. The closures run in the order in which their
  // fields were checked, and they have no way to report a refusal, so every check belongs in the
  // stager.
  for (const Staged& s : staged) s(main);
  return true;
}
