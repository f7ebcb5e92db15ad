// OpenGL calls beyond 1.1, by name: see gl_functions.h.
#include "draw/internal/gl_functions.h"

#include "draw/internal/gl_includes.h"

#ifdef _WIN32
void* GlFunction(const char* name) {
  return reinterpret_cast<void*>(wglGetProcAddress(name));
}
#else
#include <dlfcn.h>
void* GlFunction(const char* name) {
  return dlsym(RTLD_DEFAULT, name);
}
#endif
