// The reference of the start-up and memory figures: a bare SDL2 program of ours that opens the
// window as the game does and presents one frame, then ends.
//
//   bench_bare_sdl            the window and one frame
//   bench_bare_sdl --font-audio  also opens the game's font (and draws a line with it) and the
//                             sound device, as the game does before its first frame
//   bench_bare_sdl --hold     presents its frame again 60 times a second until the window is
//                             closed or the process ended (the steady memory figure); with
//                             --font-audio too, the line of text is drawn in every frame
#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "bench/window_setup.hpp"

namespace {
// The device's callback: silence, as the game's plays when nothing sounds.
void SDLCALL silence(void*, Uint8* stream, int len) {
  std::memset(stream, 0, std::size_t(len));
}

// The files the game's text system tries first: Noto Sans CJK (its Simplified Chinese face), then
// DejaVu Sans.
constexpr const char* NOTO_CJK_FILE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr long NOTO_CJK_CHINESE_INDEX = 2;
constexpr const char* DEJAVU_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

int main(int argc, char** argv) {
  bool font_audio = false, hold = false;
  for (int i = 1; i < argc; ++i) {
    font_audio = font_audio || std::strcmp(argv[i], "--font-audio") == 0;
    hold = hold || std::strcmp(argv[i], "--hold") == 0;
  }
  BenchWindow w;
  if (!w.open("bench_bare_sdl")) return 1;
  SDL_Texture* text = nullptr;
  if (font_audio) {
    // The sound device as the game opens it (platform/sdl_audio.cpp).
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = silence;
    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        (device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE)) == 0) {
      std::fprintf(stderr, "bench_bare_sdl: no sound device: %s\n", SDL_GetError());
      return 1;
    }
    SDL_PauseAudioDevice(device, 0);
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFontIndex(NOTO_CJK_FILE, 48, NOTO_CJK_CHINESE_INDEX);
    if (!font) font = TTF_OpenFont(DEJAVU_FILE, 48);
    if (!font) {
      std::fprintf(stderr, "bench_bare_sdl: no font\n");
      return 1;
    }
    if (SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, "Velvet Crawl", SDL_Color{255, 255, 255, 255})) {
      text = SDL_CreateTextureFromSurface(w.renderer, s);
      SDL_FreeSurface(s);
    }
  }
  SDL_SetRenderDrawColor(w.renderer, 18, 18, 23, 255);
  SDL_RenderClear(w.renderer);
  if (text) {
    int tw = 0, th = 0;
    SDL_QueryTexture(text, nullptr, nullptr, &tw, &th);
    const SDL_Rect dst{40, 40, tw, th};
    SDL_RenderCopy(w.renderer, text, nullptr, &dst);
  }
  SDL_RenderPresent(w.renderer);
  print_presented_at();
  for (SDL_Event ev; hold;) {
    if (SDL_WaitEventTimeout(&ev, 16) && ev.type == SDL_QUIT) break;
    SDL_RenderClear(w.renderer);
    if (text) {
      int tw = 0, th = 0;
      SDL_QueryTexture(text, nullptr, nullptr, &tw, &th);
      const SDL_Rect dst{40, 40, tw, th};
      SDL_RenderCopy(w.renderer, text, nullptr, &dst);
    }
    SDL_RenderPresent(w.renderer);
  }
  // The figure is the time to the first frame; what the system does at exit is not part of it.
  std::fflush(nullptr);
  _exit(0);
}
