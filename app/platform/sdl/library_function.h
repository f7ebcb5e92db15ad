// One function of a library SDL has opened (SDL_LoadObject), found by its name and typed as
// `function` is: the game links no X or Wayland library of its own. False when it is not there.
#pragma once
#include <SDL_loadso.h>

template <typename F>
bool LoadFunction(void* lib, F& function, const char* name) {
  function = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  return function != nullptr;
}
