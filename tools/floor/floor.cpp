// The least an SDL2 window can be, to measure the game against: a window of the game's size drawn
// by SDL's software renderer (no GL, as the game draws), cleared and shown, then asleep in the
// event wait; every key paints it in another colour. It ends on a close or a SIGTERM.
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        960, 720, SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  Uint8 shade = 0;
  auto paint = [&] {
    SDL_SetRenderDrawColor(renderer, shade, shade, shade, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  };
  paint();
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_KEYDOWN) {
      shade = static_cast<Uint8>(shade ^ 0xAA);
      paint();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      paint();
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
