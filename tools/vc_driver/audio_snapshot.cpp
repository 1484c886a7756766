/*
 * Takes mixer state from the game and started effects from the device's call record, whose place
 * the caller keeps between snapshots.
 */
#include "tools/vc_driver/audio_snapshot.hpp"

#include "audio/game_audio.hpp"

json audio_json(const Main& main, const RecordingAudio& device, std::size_t& log_from) {
  json buses = json::object();
  json players = json::object();
  int next_player = 0;
  // Without an audio object both maps stay empty and the counter 0, yet the log is still read.
  if (const GameAudio* audio = main.audio.get()) {
    for (const AudioBus& b : audio->buses()) {
      buses[b.name] = {{"muted", b.muted}, {"volume_db", b.volume_db}};
    }
    for (int i = 0; i < GameAudio::MUSIC_PLAYERS; ++i) {
      const MusicTrackPlayer& p = audio->music(i);
      players[p.name] = {{"playing", p.playing},
                         {"level_db", p.level_db},
                         {"position", p.playing ? device.position(p.channel) : 0.0}};
    }
    next_player = audio->sfx_next_player();
  }
  json log = json::array();
  for (const RecordingAudio::Call& c : device.calls_since(log_from)) {
    // Music starts are in the record too; the channel bound drops them.
    if (c.op == RecordingAudio::Op::PLAY && c.channel >= GameAudio::FIRST_SFX_CHANNEL) {
      log.push_back(c.asset);
    }
  }
  // Moved only after the read, so the next snapshot begins with newer calls.
  log_from = device.call_count();
  return {
      {"buses", buses}, {"players", players}, {"sfx_next_player", next_player}, {"sfx_log", log}};
}
