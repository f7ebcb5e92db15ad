// OpenGL calls beyond 1.1, looked up by name in the driver of the context current on this thread:
// through wglGetProcAddress on Windows, elsewhere in the GL library the process has loaded (whose
// entry points dispatch to the current context's driver, GLX's or EGL's alike).
#pragma once

// Null where the driver has no such call. Whether the context may use it is the extension
// string's say; ask that first.
void* GlFunction(const char* name);
