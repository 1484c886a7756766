// The reference of the web benchmark (bench/web_first_frame.mjs): the plainest page of ours that
// does what the game's first frame does, built with the same Emscripten and libraries: SDL2's
// window and renderer in the page's canvas, the game's first-frame face opened with SDL2_ttf,
// one line drawn with it and presented. The time of that frame is left in the page for the
// benchmark (window.vcBareFirstFrameMs, on the page's performance.now() clock).
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdio>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "web_bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        390, 844, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  TTF_Font* font = TTF_OpenFont("/fonts/NotoSansCJK-Latin-subset.otf", 46);
  if (!renderer || !font) {
    std::fprintf(stderr, "web_bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 18, 18, 23, 255);
  SDL_RenderClear(renderer);
  if (SDL_Surface* s =
          TTF_RenderUTF8_Blended(font, "Velvet Crawl", SDL_Color{255, 255, 255, 255})) {
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) {
      const SDL_Rect dst{40, 40, s->w, s->h};
      SDL_RenderCopy(renderer, t, nullptr, &dst);
    }
    SDL_FreeSurface(s);
  }
  SDL_RenderPresent(renderer);
  EM_ASM({ window.vcBareFirstFrameMs = performance.now(); });
  return 0;
}
