// The one place the drawing layer pulls in OpenGL. Windows' <GL/gl.h> needs <windows.h> first
// (for WINGDIAPI and APIENTRY); everything the layer calls is OpenGL 1.1, so no loader is needed.
#pragma once
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> names a GDI function DrawState through a macro; the layer's type has that name.
#undef DrawState
#endif
#include <GL/gl.h>
