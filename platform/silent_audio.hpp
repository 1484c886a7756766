// A sound device that plays nothing: for machines without one, and until a backend is opened.
#pragma once

#include "core/audio_backend.hpp"

class SilentAudio : public AudioBackend {
 public:
  int load_sound(const std::string&) override { return -1; }
  void play(int, int, bool) override {}
  void stop(int) override {}
  bool playing(int) const override { return false; }
  void set_volume(int, double) override {}
  double position(int) const override { return 0.0; }
};
