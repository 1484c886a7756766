// The widgets of every screen: built in code at start and again after a change of language.
#include <cmath>

#include "app/main.hpp"
#include "tracks/track_code.hpp"
#include "ui/colors.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/text_edit.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {

// The about text's parts, joined in this order with nothing between them.
constexpr const char* ABOUT_KEYS[] = {"about_intro",
                                      "about_how_to_play",
                                      "about_features_header",
                                      "about_feature_queue",
                                      "about_feature_autoplay",
                                      "about_feature_scores",
                                      "about_feature_power_fruits",
                                      "about_feature_rotten_fruits",
                                      "about_feature_mouse_hunt",
                                      "about_feature_levels",
                                      "about_thanks",
                                      "about_credit_gamedesign",
                                      "about_credit_programming",
                                      "about_credit_testing",
                                      "about_more_info",
                                      "about_credits_header",
                                      "about_credit_music",
                                      "about_credit_sfx",
                                      "about_credit_hybrid_dev"};

// The backdrop for panels that let the board show through: add_panel picks it for an alpha below
// 1, and theme::SCREEN_BG otherwise.
constexpr Color OVERLAY_BG{0.03f, 0.03f, 0.05f};
// The game-over panel and the record prompt stand over the board: their content sits on a card in
// the board's colours, all but opaque, so that no fruit or obstacle shows behind a text.
constexpr Card OVER_BOARD_CARD{
    .fill = BOARD_BG, .edge = GRID_LINE, .alpha = 0.96f, .pad = 28, .radius = 20, .edge_width = 2};

// Adds a panel to the UI's layer, hidden, so that building the tree shows no screen by itself. The
// alpha does two jobs: 0.78 dims what lies behind with OVERLAY_BG, while the default of 1 gives a
// full screen in the theme's background. The tree holds the panel; the pointer returned is only a
// way to reach it.
Panel* add_panel(UiRoot& ui, const char* id, float alpha = 1.0f) {
  Panel* p = ui.layer().add<Panel>();
  p->id = id;
  p->background_alpha = alpha;
  p->background = alpha < 1.0f ? OVERLAY_BG : theme::SCREEN_BG;
  p->visible = false;
  return p;
}

// The column most screens stack their widgets in. Only the width has a minimum: with a height of 0
// the content alone decides how tall the column gets.
Column* add_content_column(Panel* panel, double block_w, double spacing) {
  Column* c = panel->add<Column>(spacing);
  c->align = Align::BEGIN;
  c->set_min_size({block_w, 0});
  return c;
}

// What a HUD label holds at most (a score, a countdown, the door's side): their storage is taken
// when the HUD is built, so that the texts changing during a game allocate nothing.
constexpr std::size_t HUD_TEXT_LINES = 2;
constexpr std::size_t HUD_TEXT_BYTES = 64;
}  // namespace

// Turns an icon's name into its asset path, "trophy" into "assets/icons/icon_trophy.png", and
// remembers the answer. The reference returned points into icon_path_cache, so it must not be used
// after its entry is erased.
const std::string& Main::_icon(const std::string& name) {
  auto it = icon_path_cache.find(name);
  if (it == icon_path_cache.end()) {
    std::string path = "assets/icons/icon_" + name + ".png";
    // An icon that does not exist is remembered too, as an empty path, so the platform is asked
    // once per name. _set_btn_icon and _make_title_row test for the empty path and go without the
    // icon.
    if (!platform.asset_exists(path)) path.clear();
    it = icon_path_cache.emplace(name, std::move(path)).first;
  }
  return it->second;
}

// Leaves the button as it is when the icon has no file, so a button with no picture still works by
// its text.
void Main::_set_btn_icon(Button* b, const std::string& name, double max_width) {
  const std::string& path = _icon(name);
  if (!path.empty()) b->set_icon(path, max_width);
}

// Builds a title: an optional icon, then the label. The label must stay the last child, because
// _build_ui takes the track detail's title from the back of this row's children.
Row* Main::_make_title_row(Widget* parent, const std::string& text, const std::string& icon,
                           int font_size, double min_w, double min_h, bool autowrap) {
  Row* row = parent->add<Row>(12);
  row->set_min_size({min_w, min_h});
  // The icon is a square a little larger than the text, in whole units: a font of 42 gives 48.3,
  // so 48, and one of 46 gives 52.9, so 52.
  const double side = std::floor(1.15 * font_size);
  // An empty name skips the lookup; otherwise a path without a name in it would be checked and put
  // in the cache.
  const std::string path = icon.empty() ? std::string() : _icon(icon);
  if (!path.empty()) {
    Image* img = row->add<Image>(path);
    img->set_min_size({side, side});
  }
  Label* label = row->add<Label>(text, font_size);
  label->id = "title";
  if (autowrap) {
    // The title stays beside its icon; one that does not fit there is set a little smaller, and
    // wraps only when that is not enough.
    label->align = Align::CENTER;
    // The label may use what the icon and the gap leave of the row. For the track detail, 660 wide
    // with no icon and a font of 42, that is all 660, with 42 * 5 / 6 = 35 as the second argument.
    // The multiplication has to come first: 5 / 6 alone is 0 in whole numbers.
    if (min_w > 0) {
      label->set_wrap_width(min_w - (path.empty() ? 0 : side + row->spacing), font_size * 5 / 6);
    } else {
      // Without a minimum width there is no figure to fit the title into, so it gets plain
      // wrapping.
      label->set_wrap(true);
    }
  }
  return row;
}

// The key serves twice, as the translation key of the text and as the widget's id. Ids therefore
// repeat: "btn_back" stands on several screens, "menu_donate" on both the menu and the about
// screen. A search by id has to start from the right panel to find the right button.
Button* Main::_make_button(Widget* parent, const std::string& key, const std::string& icon,
                           double w, double h, int font_size, void (Main::*handler)()) {
  Button* b = parent->add<Button>(t(key), font_size);
  b->id = key;
  b->set_min_size({w, h});
  if (!icon.empty()) _set_btn_icon(b, icon);
  // The callback keeps `this` and the member function, so the button must not be pressed after
  // this Main is gone. With a null handler on_pressed stays unset.
  if (handler) b->on_pressed = [this, handler] { (this->*handler)(); };
  return b;
}

// Moves a widget under another parent only when it is not there yet, so calling it again changes
// nothing. A null widget or row is ignored.
void Main::_ensure_parent(Widget* w, Widget* row) {
  if (w && row && w->parent != row) w->move_to(row);
}

// Maps a state to the panel that shows it. PLAYING has none, so callers must be ready for null.
// The game-over panel and the record prompt do not come from here, as no case returns them.
Panel* Main::_panel_for(AppState s) const {
  // There is no default case, so a compiler that warns about unhandled enum values can point here
  // when a state is added.
  switch (s) {
    case AppState::MENU:
      return menu_panel;
    case AppState::PLAYING:
      return nullptr;
    case AppState::SCORES:
      return scores_panel;
    case AppState::ABOUT:
      return about_panel;
    case AppState::OPTIONS:
      return options_panel;
    case AppState::DEBUG:
      return debug_panel;
    case AppState::DONATE:
      return donate_panel;
    case AppState::TRACKS:
      return tracks_panel;
    case AppState::TRACK_DETAIL:
      return track_detail_panel;
    case AppState::TRACK_IMPORT:
      return track_import_panel;
  }
  // Reached only by a value outside the cases above; it is answered like PLAYING, with no panel.
  return nullptr;
}

// Builds the whole widget tree afresh. Replacing `ui` drops the former tree, so a member that
// points to a widget has to be set again here, or it would still point into the old one. Texts are
// translated as the widgets are made, which is why a change of language needs a rebuild.
void Main::_build_ui() {
  ui = std::make_unique<UiRoot>();
  ui->set_size(window_w, window_h);
  // Only the first two characters of the locale count: "pt_BR" would give "pt". This is set on the
  // class, before the first label is added, so the labels below are made under the new language.
  Label::set_language(i18n.locale.substr(0, 2));
  Panel& layer = ui->layer();

  // The HUD rows.
  score_row = layer.add<Row>(14);
  score_row->id = "score_row";
  score_label = score_row->add<Label>("", 42);
  score_label->id = "score_label";
  score_label->reserve(HUD_TEXT_LINES, HUD_TEXT_BYTES);
  hud_effect_pattern_.reserve(HUD_TEXT_BYTES);  // the patterns and words the HUD texts format
  hud_effect_word_.reserve(HUD_TEXT_BYTES);

  door_status_row = layer.add<Row>(10);
  door_status_row->id = "door_status_row";
  door_status_icon = door_status_row->add<Image>(_icon("door"));
  door_status_icon->id = "door_status_icon";
  door_status_icon->set_min_size({28, 28});
  door_status_label = door_status_row->add<Label>("", 26);
  door_status_label->id = "door_status_label";
  door_status_label->reserve(HUD_TEXT_LINES, HUD_TEXT_BYTES);

  effect_status_row = layer.add<Row>(10);
  effect_status_row->id = "effect_status_row";
  // Made without a path, unlike the door's icon, whose picture is known already at this point.
  effect_status_icon = effect_status_row->add<Image>();
  effect_status_icon->id = "effect_status_icon";
  effect_status_icon->set_min_size({28, 28});
  _prepare_effect_icons(nullptr);
  effect_status_label = effect_status_row->add<Label>("", 26);
  effect_status_label->id = "effect_status_label";
  effect_status_label->reserve(HUD_TEXT_LINES, HUD_TEXT_BYTES);

  // Nothing is added to this row here; it starts out empty, and hidden like the other HUD rows.
  line2_left_row = layer.add<Row>(10);
  line2_left_row->id = "line2_left_row";

  level_row = layer.add<Row>(0);
  level_row->id = "level_row";
  level_label = level_row->add<Label>("", 26);
  level_label->id = "level_label";
  level_label->reserve(HUD_TEXT_LINES, HUD_TEXT_BYTES);

  speed_row = layer.add<Row>(10);
  speed_row->id = "speed_row";
  speed_row->add<Image>(_icon("lightning"))->set_min_size({20, 20});
  speed_label = speed_row->add<Label>("", 30);
  speed_label->id = "speed_label";
  speed_label->reserve(HUD_TEXT_LINES, HUD_TEXT_BYTES);

  autoplay_row = layer.add<Row>(10);
  autoplay_row->id = "autoplay_row";
  autoplay_row->add<Image>(_icon("robot"))->set_min_size({20, 20});
  // This text comes from the translation as the row is built, so it needs no storage reserved,
  // unlike the HUD labels that start empty.
  autoplay_label = autoplay_row->add<Label>(t("label_autoplay"), 26);
  autoplay_label->id = "autoplay_label";

  // The HUD rows sit directly on the layer, with no panel around them to hide, so each one has to
  // be hidden by itself.
  for (Widget* w : {static_cast<Widget*>(score_row), static_cast<Widget*>(door_status_row),
                    static_cast<Widget*>(effect_status_row), static_cast<Widget*>(line2_left_row),
                    static_cast<Widget*>(level_row), static_cast<Widget*>(speed_row),
                    static_cast<Widget*>(autoplay_row)}) {
    w->visible = false;
  }

  // The game-over panel.
  game_over_panel = add_panel(*ui, "game_over_panel", 0.78f);
  game_over_column = add_content_column(game_over_panel, 400, 20);
  game_over_column->id = "game_over_column";
  game_over_column->card = OVER_BOARD_CARD;
  game_over_column->even_buttons = true;
  _make_title_row(game_over_column, t("gameover_title"), "", 44);
  final_score_label = game_over_column->add<Label>("", 34);
  final_score_label->id = "final_score_label";
  // The panel keeps two of its buttons by role: playing again as its enter button, and the menu
  // button below as its back button.
  game_over_panel->enter_button = _make_button(game_over_column, "gameover_play_again", "restart",
                                               320, 72, 26, &Main::_on_restart_pressed);
  _make_button(game_over_column, "label_autoplay", "robot", 320, 72, 26,
               &Main::_on_auto_play_pressed);
  _make_button(game_over_column, "gameover_scores", "trophy", 320, 72, 26,
               &Main::_on_view_scores_pressed);
  // Set by hand because the loop at the end looks for the id "btn_back", and this button's id is
  // "gameover_menu".
  game_over_panel->back_button = _make_button(game_over_column, "gameover_menu", "home", 320, 72,
                                              26, &Main::_on_menu_from_gameover_pressed);

  // The record prompt.
  name_entry_panel = add_panel(*ui, "name_entry_panel", 0.85f);
  name_entry_column = add_content_column(name_entry_panel, 400, 18);
  name_entry_column->id = "name_entry_column";
  name_entry_column->card = OVER_BOARD_CARD;
  name_entry_column->even_buttons = true;
  _make_title_row(name_entry_column, t("newrecord_title"), "medal", 38);
  name_score_label = name_entry_column->add<Label>("", 24);
  name_score_label->id = "name_score_label";
  name_score_label->set_wrap(true);
  name_score_label->align = Align::CENTER;
  name_score_label->set_min_size({380, 0});
  name_field = name_entry_column->add<LineEdit>();
  name_field->id = "name_field";
  // As wide as the prompt, and a little smaller than the buttons' text, so that the placeholder
  // fits in every language.
  name_field->set_min_size({400, 60});
  name_field->font_size = 24;
  // The placeholder tells the player the same limit of 10, so the two numbers must change
  // together.
  name_field->set_max_length(10);
  name_field->set_placeholder(tr_format(t("name_placeholder"), 10));
  // The clipboard is read through a callback, when the field asks for it, rather than once while
  // the screen is built.
  name_field->paste_source = [this] { return platform.clipboard_text(); };
  // Submitting the field runs the same handler as the save button, so both ways of saving a name
  // stay alike.
  name_field->on_submit = [this] { _on_save_name_pressed(); };
  _make_button(name_entry_column, "btn_save", "save", 320, 64, 26, &Main::_on_save_name_pressed);
  // Skipping is this prompt's way back. Its id is "btn_skip", so the loop at the end would not
  // find it.
  name_entry_panel->back_button =
      _make_button(name_entry_column, "btn_skip", "", 320, 64, 26, &Main::_on_skip_name_pressed);

  // The menu.
  menu_panel = add_panel(*ui, "menu_panel");
  menu_column = add_content_column(menu_panel, 400, 24);
  menu_column->even_buttons = true;
  _make_title_row(menu_column, t("menu_title"), "snake", 46);
  _make_button(menu_column, "menu_play", "play", 320, 80, 28, &Main::_on_start_game_pressed);
  _make_button(menu_column, "menu_tracks", "mountain", 320, 80, 28, &Main::_on_view_tracks_pressed);
  _make_button(menu_column, "menu_scores", "trophy", 320, 80, 28, &Main::_on_view_scores_pressed);
  _make_button(menu_column, "menu_about", "info", 320, 80, 28, &Main::_on_about_pressed);
  _make_button(menu_column, "menu_options", "gear", 320, 80, 28, &Main::_on_options_pressed);
  _make_button(menu_column, "menu_autoplay", "robot", 320, 80, 28,
               &Main::_on_autoplay_menu_pressed);
  _make_button(menu_column, "menu_donate", "lightning", 320, 80, 28, &Main::_on_donate_pressed);
  language_button =
      _make_button(menu_column, "menu_language", "", 320, 80, 28, &Main::_on_language_pressed);
  // Replaces the plain word _make_button has set with the word and the current language's name,
  // joined by a colon. The button's id stays "menu_language".
  language_button->set_text(tr_format("%s: %s", t("menu_language"), i18n.locale_display_name()));
  // With no version known the label is still made, only empty, and the minimum size set below
  // keeps its 30 units of height in the column. A version of "1.2" would read "v1.2".
  version_label =
      menu_column->add<Label>(game_version.empty() ? "" : tr_format("v%s", game_version), 18);
  version_label->id = "version_label";
  version_label->set_min_size({400, 30});
  version_label->align = Align::CENTER;
  version_label->opacity = 0.5f;

  // The scores screen: its list is filled when the screen opens.
  scores_panel = add_panel(*ui, "scores_panel");
  // The title, the list and the back button go straight onto the panel, with no content column to
  // stack them, and each is kept in a member of its own.
  scores_title_row = _make_title_row(scores_panel, t("scores_title"), "trophy", 42, 720, 60);
  scores_list = scores_panel->add<ScrollArea>();
  scores_list->id = "scores_list";
  scores_list->set_min_size({640, 1000});
  scores_list->add<Column>(8)->align = Align::BEGIN;
  scores_back =
      _make_button(scores_panel, "btn_back", "back", 260, 80, 28, &Main::_on_back_to_menu_pressed);

  // The about screen.
  about_panel = add_panel(*ui, "about_panel");
  about_column = add_content_column(about_panel, 600, 20);
  _make_title_row(about_column, t("about_title"), "info", 42, 600, 60);
  ScrollArea* about_scroll = about_column->add<ScrollArea>();
  about_scroll->id = "about_scroll";
  about_scroll->set_min_size({600, 700});
  std::string body;
  for (const char* key : ABOUT_KEYS) body += t(key);
  // The version closes the text, and is left out entirely when it is not known.
  if (!game_version.empty()) body += tr_format(t("about_version"), game_version);
  Label* about_body = about_scroll->add<Label>(body, 24);
  about_body->id = "about_body";
  about_body->set_wrap(true);
  // The text is 20 units narrower than its scroll area. Its height has no minimum, so it can grow
  // past the 700 units shown and be scrolled.
  about_body->set_min_size({580, 0});
  _make_button(about_column, "menu_donate", "lightning", 260, 80, 28, &Main::_on_donate_pressed);
  _make_button(about_column, "btn_back", "back", 260, 80, 28, &Main::_on_back_to_menu_pressed);

  // The donation screen.
  donate_panel = add_panel(*ui, "donate_panel");
  donate_column = add_content_column(donate_panel, 600, 20);
  _make_title_row(donate_column, t("donate_title"), "lightning", 42, 600, 60);
  ScrollArea* donate_scroll = donate_column->add<ScrollArea>();
  donate_scroll->id = "donate_scroll";
  donate_scroll->set_min_size({600, 700});
  // The text, the picture and the copy button share this one column inside the scroll area, so
  // they scroll together, while the back button below stays outside it and in reach.
  Column* donate_inner = donate_scroll->add<Column>(20);
  donate_inner->align = Align::BEGIN;
  Label* donate_body = donate_inner->add<Label>(t("donate_body"), 24);
  donate_body->id = "donate_body";
  donate_body->set_wrap(true);
  donate_body->align = Align::CENTER;
  donate_body->set_min_size({580, 0});
  // Has no picture yet and is hidden, so the screen does not start with an empty square of 320 by
  // 320.
  donate_image = donate_inner->add<Image>();
  donate_image->id = "donate_image";
  donate_image->set_min_size({320, 320});
  donate_image->visible = false;
  donate_copy_button = _make_button(donate_inner, "donate_copy", "clipboard", 400, 80, 24,
                                    &Main::_on_donate_copy_pressed);
  _make_button(donate_column, "btn_back", "back", 260, 80, 28, &Main::_on_back_to_menu_pressed);
  // Made again along with the widgets: the assignment destroys the timer of an earlier build. When
  // it fires, it calls _on_donate_copy_reset.
  donate_copy_reset_timer =
      std::make_unique<Timer>(timers, "donate_copy_reset_timer", DONATE_COPY_FEEDBACK_DURATION,
                              false, [this] { _on_donate_copy_reset(); });

  // The options and developer screens: filled in with their rows by the settings.
  options_panel = add_panel(*ui, "options_panel");
  options_column = add_content_column(options_panel, 600, 16);
  // Must run before the loop at the end of this method, which searches this panel for its
  // "btn_back"; the same goes for the developer screen below.
  _build_options_screen(options_column);

  debug_panel = add_panel(*ui, "debug_panel");
  debug_column = add_content_column(debug_panel, 600, 20);
  _build_debug_screen(debug_column);

  // The track screens: their lists are filled by the track library.
  tracks_panel = add_panel(*ui, "tracks_panel");
  tracks_title_row = _make_title_row(tracks_panel, t("menu_tracks"), "mountain", 42, 720, 60);
  tracks_import_button = _make_button(tracks_panel, "tracks_import_new", "save", 400, 70, 26,
                                      &Main::_on_import_track_pressed);
  // The web build's site has the track editor as a page of its own: the list makes room for the
  // button that leads there.
  tracks_editor_button = platform.has_editor_page()
                             ? _make_button(tracks_panel, "tracks_editor", "mountain", 400, 70, 26,
                                            &Main::_on_track_editor_pressed)
                             : nullptr;
  tracks_list = tracks_panel->add<ScrollArea>();
  tracks_list->id = "tracks_list";
  // With the editor button the list gives up 80 units, the button's own height of 70 and 10 more.
  // Without it tracks_editor_button is null, so other code has to test it before use.
  tracks_list->set_min_size({640, tracks_editor_button ? 820.0 : 900.0});
  // The rows go into this column, not into the scroll area itself: _refresh_tracks_panel gets it
  // from tracks_list through list_column, and returns without filling anything if it gets none.
  tracks_list->add<Column>(10)->align = Align::BEGIN;
  tracks_back =
      _make_button(tracks_panel, "btn_back", "back", 260, 80, 28, &Main::_on_back_to_menu_pressed);

  track_detail_panel = add_panel(*ui, "track_detail_panel");
  // A track's name comes from its code and may be as wide as 40 characters allow: it wraps.
  track_detail_title_row = _make_title_row(track_detail_panel, "", "", 42, 660, 60, true);
  // The row was made with an empty text, so the label is kept to be given a track's name later.
  // This relies on _make_title_row adding the label last; with another kind of widget at the back,
  // the cast would give null.
  track_detail_title = dynamic_cast<Label*>(track_detail_title_row->children.back().get());
  track_play_button = _make_button(track_detail_panel, "btn_play", "play", 260, 80, 28,
                                   &Main::_on_play_track_pressed);
  track_detail_list = track_detail_panel->add<ScrollArea>();
  track_detail_list->id = "track_detail_list";
  track_detail_list->set_min_size({640, 780});
  track_detail_list->add<Column>(8)->align = Align::BEGIN;
  track_delete_button = _make_button(track_detail_panel, "track_delete", "trash", 400, 80, 28,
                                     &Main::_on_delete_track_pressed);
  // _make_button has already set this icon with the default width; setting it again limits it to
  // 36.
  _set_btn_icon(track_delete_button, "trash", 36);
  track_detail_back = _make_button(track_detail_panel, "btn_back", "back", 260, 80, 28,
                                   &Main::_on_track_detail_back_pressed);

  track_import_panel = add_panel(*ui, "track_import_panel");
  track_import_column = add_content_column(track_import_panel, 600, 18);
  _make_title_row(track_import_column, t("track_import_title"), "mountain", 42, 600, 60);
  Label* hint = track_import_column->add<Label>(t("track_import_hint"), 22);
  hint->set_wrap(true);
  hint->align = Align::CENTER;
  hint->set_min_size({580, 0});
  // `code` is just a short name for the member within this method; both point to the same field.
  TextEdit* code = track_code_field = track_import_column->add<TextEdit>();
  code->id = "track_code_field";
  code->set_min_size({580, 220});
  code->set_placeholder("VCTRACK1:....");
  code->paste_source = [this] { return platform.clipboard_text(); };
  // The field never holds more than the longest valid code: typing or Ctrl+V beyond it is refused.
  code->set_max_bytes(TRACK_CODE_MAX_TEXT_BYTES);
  // The error label is made further down, after this callback. The callback captures `this`, not
  // the label, so it reads the member at the moment a text is refused.
  code->on_refused = [this] {
    if (track_import_error) track_import_error->set_text(t("err_code_size"));
  };
  _make_button(track_import_column, "track_import_paste", "clipboard", 400, 70, 26,
               &Main::_on_track_import_paste_pressed);
  // Starts empty and is filled when there is something to report, such as the size error from the
  // callback above.
  Label* error = track_import_error = track_import_column->add<Label>("", 22);
  error->id = "track_import_error";
  error->set_wrap(true);
  error->align = Align::CENTER;
  error->color = theme::TEXT_ERROR;
  error->set_min_size({580, 0});
  _make_button(track_import_column, "track_import_validate", "check", 400, 70, 26,
               &Main::_on_track_import_confirm_pressed);
  _make_button(track_import_column, "btn_back", "back", 260, 80, 28,
               &Main::_on_track_import_back_pressed);

  // Escape (a gamepad's B) is each screen's Back.
  for (Panel* p : {scores_panel, about_panel, donate_panel, options_panel, debug_panel,
                   tracks_panel, track_detail_panel, track_import_panel}) {
    // The search starts at each panel because the screens share the id "btn_back". It runs last,
    // when the buttons exist. Where no such button is found the cast gives null, and the panel has
    // no back button. A new screen with a "btn_back" has to be added to this list for Escape to
    // work on it.
    p->back_button = dynamic_cast<Button*>(find_widget(p, "btn_back"));
  }
}
