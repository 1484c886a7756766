// The driver's views of what lies outside the controller: the three files of the data folder
// (`files`) and the track code decoder run on its own (`decode`).
#pragma once

#include <string>

#include "core/platform.hpp"
#include "i18n/i18n.hpp"
#include "tools/vc_driver/json_forms.hpp"

// {"highscores.json": text or null, "options.json": ..., "tracks.json": ...}, as stored now.
json data_files_json(Platform& platform);

// {"ok", "error", "data"}: the decoder's answer for `text`, messages in the current language;
// `data` is the track document, or null when the code is refused.
json decoded_json(const std::string& text, const I18n& i18n);
