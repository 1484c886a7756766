// The driver's `audio` answer: the mixer's buses and music players as the game set them, and the
// effects the recording device was asked to start.
#pragma once

#include <cstddef>

#include "app/main.hpp"
#include "platform/recording_audio.hpp"
#include "tools/vc_driver/json_forms.hpp"

// {"buses": {name: {"muted", "volume_db"}}, "players": {name: {"playing", "level_db",
// "position"}}, "sfx_next_player", "sfx_log"}. `sfx_log` lists the effect assets started since
// the place `log_from` in the count of the device's calls, which is moved past them.
json audio_json(const Main& main, const RecordingAudio& device, std::size_t& log_from);
