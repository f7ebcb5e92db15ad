// Whether a space-separated extension list, as OpenGL, WGL and EGL give theirs, names `name` as a
// whole word: "WGL_EXT_swap_control_tear" alone does not offer "WGL_EXT_swap_control". A null list
// names nothing. One function for the drawing layer, the Windows platform and the headless tools.
#pragma once
#include <cstring>

inline bool ListsExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}
