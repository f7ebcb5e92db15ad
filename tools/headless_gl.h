// An OpenGL context with no window: desktop GL (compatibility profile, fixed function) on an
// offscreen pbuffer through EGL, so pixels can be drawn and read back with no display at all.
// It knows nothing of the game; the drawing layer draws into whatever context is current.
#pragma once
#include <memory>
#include <string>

class HeadlessGl {
 public:
  // Makes a width x height RGBA pbuffer with a GL context and makes it current on this thread.
  // Returns null and sets `error` to one line naming the step that failed.
  static std::unique_ptr<HeadlessGl> Create(int width, int height, std::string& error);
  ~HeadlessGl();
  HeadlessGl(const HeadlessGl&) = delete;
  HeadlessGl& operator=(const HeadlessGl&) = delete;

  // Makes this context current on the calling thread again (after another was made current).
  bool MakeCurrent();

 private:
  HeadlessGl() = default;
  void* display_ = nullptr;  // EGLDisplay, EGLSurface and EGLContext, kept opaque so that
  void* surface_ = nullptr;  // users of this header need not see the EGL headers
  void* context_ = nullptr;
};
