// Headless desktop OpenGL through EGL: Mesa's surfaceless platform (no display server, no GPU
// needed) first, the EGL device platform and the default display after it, each with a pbuffer.
// It sets no GL state: the drawing layer sets up everything it relies on.
#include "tools/headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "draw/extension_list.h"

namespace {

EGLDisplay FirstDeviceDisplay(PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay) {
  auto queryDevices =
      reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  if (queryDevices == nullptr) return EGL_NO_DISPLAY;
  EGLDeviceEXT devices[8];
  EGLint count = 0;
  if (!queryDevices(8, devices, &count)) return EGL_NO_DISPLAY;
  for (EGLint i = 0; i < count; ++i) {
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
    if (display != EGL_NO_DISPLAY) return display;
  }
  return EGL_NO_DISPLAY;
}

// The platforms that need no window system, best first; the first that initialises wins.
EGLDisplay OpenDisplay(EGLint& major, EGLint& minor) {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay candidates[3] = {EGL_NO_DISPLAY, EGL_NO_DISPLAY, EGL_NO_DISPLAY};
  if (getPlatformDisplay != nullptr) {
    if (ListsExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
      candidates[0] =
          getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (ListsExtension(clientExtensions, "EGL_EXT_platform_device"))
      candidates[1] = FirstDeviceDisplay(getPlatformDisplay);
  }
  candidates[2] = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  for (EGLDisplay display : candidates) {
    if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor)) return display;
  }
  return EGL_NO_DISPLAY;
}

EGLConfig ChooseConfig(EGLDisplay display) {
  const EGLint attributes[] = {EGL_SURFACE_TYPE,
                               EGL_PBUFFER_BIT,
                               EGL_RENDERABLE_TYPE,
                               EGL_OPENGL_BIT,
                               EGL_RED_SIZE,
                               8,
                               EGL_GREEN_SIZE,
                               8,
                               EGL_BLUE_SIZE,
                               8,
                               EGL_ALPHA_SIZE,
                               8,
                               EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) return nullptr;
  return config;
}

std::string EglFailure(const char* step) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string("headless OpenGL: ") + step + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<HeadlessGl> HeadlessGl::Create(int width, int height, std::string& error) {
  if (width < 1 || height < 1) {
    error = "headless OpenGL: the drawable must be at least 1 x 1 pixels";
    return nullptr;
  }
  std::unique_ptr<HeadlessGl> gl(new HeadlessGl());
  EGLint major = 0, minor = 0;
  EGLDisplay display = OpenDisplay(major, minor);
  if (display == EGL_NO_DISPLAY) {
    error = EglFailure("opening an EGL display");
    return nullptr;
  }
  gl->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = EglFailure("eglBindAPI(EGL_OPENGL_API)");
    return nullptr;
  }
  EGLConfig config = ChooseConfig(display);
  if (config == nullptr) {
    error = EglFailure("choosing an RGBA8 pbuffer config for desktop OpenGL");
    return nullptr;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
  if (surface == EGL_NO_SURFACE) {
    error = EglFailure("eglCreatePbufferSurface");
    return nullptr;
  }
  gl->surface_ = surface;
  // No attributes: the default desktop context is the compatibility profile, which keeps the
  // fixed-function pipeline the drawing layer uses.
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) {
    error = EglFailure("eglCreateContext");
    return nullptr;
  }
  gl->context_ = context;
  if (!eglMakeCurrent(display, surface, surface, context)) {
    error = EglFailure("eglMakeCurrent");
    return nullptr;
  }
  return gl;
}

bool HeadlessGl::MakeCurrent() {
  return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

HeadlessGl::~HeadlessGl() {
  if (display_ == nullptr) return;
  if (eglGetCurrentContext() == context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != nullptr) eglDestroyContext(display_, context_);
  if (surface_ != nullptr) eglDestroySurface(display_, surface_);
  // The display stays initialised: EGL displays are shared per process, and terminating one
  // would pull the context out from under any other HeadlessGl still alive.
}
