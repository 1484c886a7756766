// Moving between screens: the screen switch, the navigation handlers, the change of language
// with its rebuild of every widget, and the donation screen.
#include "app/main.hpp"
#include "app/main_audio.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/ui_root.hpp"

// Input enters through handle_input, and a widget's handler typically fills its panel first and
// then calls _set_screen, so the screen appears with current contents. _set_screen shows the panel
// of the new state and hides the others, then updates the autoplay label and the menu music for
// that state. With no ui it still changes the state and clears the two panel flags. A language
// change only sets rebuild_pending; after_event then swaps the whole widget tree and lands on the
// menu.
void Main::_set_screen(AppState s) {
  app_state = s;
  if (ui) {
    const AppState screens[] = {AppState::MENU,    AppState::SCORES,       AppState::ABOUT,
                                AppState::OPTIONS, AppState::DEBUG,        AppState::DONATE,
                                AppState::TRACKS,  AppState::TRACK_DETAIL, AppState::TRACK_IMPORT};
    for (AppState other : screens) {
      // PLAYING is not in the list, so entering it hides every panel found here. A state without a
      // panel gives null and is skipped.
      if (Panel* p = _panel_for(other)) p->set_visible(other == s);
    }
    game_over_panel->set_visible(false);
    name_entry_panel->set_visible(false);
    const bool playing = s == AppState::PLAYING;
    score_row->set_visible(playing);
    line2_left_row->set_visible(playing);
    speed_row->set_visible(playing);
    // These start hidden even when PLAYING begins, so code that shows one of them must do it after
    // the switch.
    for (Widget* w :
         {static_cast<Widget*>(door_status_row), static_cast<Widget*>(effect_status_row),
          static_cast<Widget*>(door_status_icon), static_cast<Widget*>(door_status_label),
          static_cast<Widget*>(effect_status_icon), static_cast<Widget*>(effect_status_label),
          static_cast<Widget*>(level_row)}) {
      w->set_visible(false);
    }
  }
  game_over_panel_visible = false;
  name_entry_panel_visible = false;
  _update_autoplay_label();
  _refresh_menu_music();
  _request_redraw();
}

void Main::_on_view_scores_pressed() {
  _refresh_scores_panel();
  if (scores_list) scores_list->scroll_to_top();
  _set_screen(AppState::SCORES);
}

void Main::_on_about_pressed() {
  _set_screen(AppState::ABOUT);
}

void Main::_on_options_pressed() {
  // The options screen always opens with the score reset disarmed.
  reset_scores_armed = false;
  reset_scores_arm_timer.stop();
  _refresh_options_panel();
  _set_screen(AppState::OPTIONS);
}

void Main::_on_back_to_menu_pressed() {
  _set_screen(AppState::MENU);
}

void Main::_on_debug_back_pressed() {
  _set_screen(AppState::OPTIONS);
}

void Main::_on_donate_pressed() {
  // The refresh below puts the button's resting text back itself, so a reset still pending from an
  // earlier copy has nothing left to do.
  if (donate_copy_reset_timer) donate_copy_reset_timer->stop();
  _refresh_donate_panel();
  _set_screen(AppState::DONATE);
}

void Main::_refresh_donate_panel() {
  if (!ui) return;
  if (platform.asset_exists(DONATION_QR_PATH)) {
    donate_image->set_asset(DONATION_QR_PATH);
    donate_image->set_visible(true);
  } else {
    donate_image->set_visible(false);
  }
  // Without an address the button stays visible but disabled, and its text says so.
  const bool has_address = DONATION_LIGHTNING_ADDRESS[0] != '\0';
  donate_copy_button->set_enabled(has_address);
  donate_copy_button->set_text(t(has_address ? "donate_copy" : "donate_coming_soon"));
  _set_btn_icon(donate_copy_button, "clipboard");
}

void Main::_on_donate_copy_pressed() {
  platform.set_clipboard_text(DONATION_LIGHTNING_ADDRESS);
  donate_copy_button->set_text(t("donate_copied"));
  _set_btn_icon(donate_copy_button, "check");
  donate_copy_reset_timer->start();
}

void Main::_on_donate_copy_reset() {
  if (!ui) return;
  donate_copy_button->set_text(t("donate_copy"));
  _set_btn_icon(donate_copy_button, "clipboard");
}

void Main::_on_language_pressed() {
  i18n.next_locale();
  options._save_options();
  _rebuild_ui_for_locale();
}

void Main::_rebuild_ui_for_locale() {
  // The pressed button is one of the widgets to discard: the rebuild waits for the event's end.
  rebuild_pending = true;
}

void Main::after_event() {
  if (!rebuild_pending) return;
  rebuild_pending = false;
  donate_copy_reset_timer.reset();
  // The old tree is moved out, not destroyed, because the new one still reads mouse and focus from
  // it below; it is freed on return. _set_screen must follow _build_ui, since it works on the new
  // panels.
  const std::unique_ptr<UiRoot> old = std::move(ui);
  _build_ui();
  _apply_layout();
  _set_screen(AppState::MENU);
  if (ui && old) {
    ui->follow_mouse_of(*old);
    // A keyboard player who changed the language stays on the language button, ring shown.
    ui->follow_focus_of(*old);
  }
}

void Main::handle_input(const InputEvent& ev) {
  lift_audio_hold_on_press(*this, ev);  // before the widgets, so that any first press counts
  const bool taken = ui && ui->dispatch(ev);
  // Only events the widgets did not take get here; without a ui that is every event.
  if (!taken) _on_input_event(ev);
  after_event();
}
