// The drawing layer's graphics operations on WebGL 1, the browser's: one small shader program
// standing in for OpenGL 1.1's fixed functions (the same orthographic projection, colour times
// texel, the alpha test), quads as two triangles and polygons as a fan, the draws of a frame kept
// until it is shown. Does not: make the context (the web platform does), or touch the canvas but
// when a frame is shown or read back.
#include <GLES2/gl2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/internal/gpu.h"
#include "draw/runtime_error.h"

namespace gpu {

namespace {

// The projection is glOrtho(0, width, height, 0, -1, 1)'s matrix as OpenGL 1.1 stores it, in
// 32-bit floats: x * (2 / width) - 1 and y * (2 / -height) + 1.
constexpr const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 texCoord;
uniform vec2 toClip;
varying highp vec2 uv;
void main() {
  gl_Position = vec4(position.x * toClip.x - 1.0, position.y * toClip.y + 1.0, 0.0, 1.0);
  uv = texCoord;
}
)";

// MODULATE and the alpha test of OpenGL 1.1 (GL_GEQUAL 0.5). High precision where the GPU has it:
// half floats would round a byte's product a step off.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform vec4 colour;
uniform bool textured;
uniform bool alphaTest;
varying highp vec2 uv;
void main() {
  vec4 c = textured ? colour * texture2D(picture, uv) : colour;
  if (alphaTest && c.a < 0.5) discard;
  gl_FragColor = c;
}
)";

// Quads go out as indexed triangles (0, 1, 2) and (0, 2, 3); 16-bit indices reach this many.
constexpr size_t kQuadsPerBatch = 16384;

// One draw as the layer asked for it: its mode, the scissor in force, its vertices in the frame's
// list (x, y, u, v each), or a clear.
struct Draw {
  enum class Shape { kQuads, kFan, kClear };
  Shape shape = Shape::kQuads;
  DrawMode mode;
  bool scissorOn = false;
  GLint scissor[4] = {};
  size_t first = 0, count = 0;  // vertices
};

// WebGL shows the canvas's buffer whenever the page's callback returns with something drawn into
// it. The game draws a frame and may then decide not to show it (the last ball), so the layer's
// draws are kept, in order, and carried out onto the canvas only when the frame is shown (Finish)
// or read back; a frame never shown is dropped with the next clear, or when its pictures go. A
// back buffer of the layer's own would do the same at the cost of copying every frame, which
// SwiftShader, drawing on the CPU, cannot afford at 60 frames a second.
struct WebGlState {
  bool made = false;
  int32_t width = 0, height = 0;
  int32_t frameBottom = 0;     // the GL row of the frame's bottom: it sits at the drawable's top-left
  GLuint enlarging = 0;        // the frame's copy, while it is enlarged (EnlargeFrame)
  GLuint program = 0;
  GLint position = -1, texCoord = -1;
  GLint toClip = -1, colour = -1, textured = -1, alphaTest = -1;
  GLuint vertices = 0, quadIndices = 0;
  DrawMode mode;               // the last prepared
  bool scissorOn = false;      // as set, for the draws to come
  GLint scissor[4] = {};
  std::vector<Draw> pending;   // kept since the frame's clear
  std::vector<float> frameVertices;
};

WebGlState webgl;

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  glDeleteShader(shader);
  throw RuntimeError(std::string("cannot compile the WebGL shader: ") + log);
}

void MakeProgram() {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  GLuint& program = webgl.program;
  program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) throw RuntimeError("cannot link the WebGL shader program");
  glUseProgram(program);
  webgl.position = glGetAttribLocation(program, "position");
  webgl.texCoord = glGetAttribLocation(program, "texCoord");
  webgl.toClip = glGetUniformLocation(program, "toClip");
  webgl.colour = glGetUniformLocation(program, "colour");
  webgl.textured = glGetUniformLocation(program, "textured");
  webgl.alphaTest = glGetUniformLocation(program, "alphaTest");
  glUniform1i(glGetUniformLocation(program, "picture"), 0);
}

void MakeBuffers() {
  glGenBuffers(1, &webgl.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, webgl.vertices);
  glEnableVertexAttribArray(static_cast<GLuint>(webgl.position));
  glEnableVertexAttribArray(static_cast<GLuint>(webgl.texCoord));
  std::vector<uint16_t> indices;
  indices.reserve(kQuadsPerBatch * 6);
  for (size_t q = 0; q < kQuadsPerBatch; ++q) {
    const auto v = static_cast<uint16_t>(q * 4);
    indices.insert(indices.end(), {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), v,
                                   static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)});
  }
  glGenBuffers(1, &webgl.quadIndices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, webgl.quadIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);
}

// Keeps a draw of `shape` with its vertices, in the mode last prepared and the scissor as set.
void Keep(Draw::Shape shape, std::span<const ScreenPoint> corners, std::span<const TexCoord> coords) {
  Draw draw;
  draw.shape = shape;
  draw.mode = webgl.mode;
  draw.scissorOn = webgl.scissorOn;
  std::copy(std::begin(webgl.scissor), std::end(webgl.scissor), draw.scissor);
  std::vector<float>& out = webgl.frameVertices;
  draw.first = out.size() / 4;
  draw.count = corners.size();
  for (size_t i = 0; i < corners.size(); ++i) {
    const TexCoord uv = coords.empty() ? TexCoord{0.0f, 0.0f} : coords[i];
    out.insert(out.end(), {corners[i].x, corners[i].y, uv.u, uv.v});
  }
  webgl.pending.push_back(draw);
}

void ApplyMode(const DrawMode& mode) {
  if (mode.blend)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  glUniform1i(webgl.alphaTest, mode.alphaTest ? 1 : 0);
  glUniform1i(webgl.textured, mode.textured ? 1 : 0);
  if (mode.textured) glBindTexture(GL_TEXTURE_2D, mode.texture);
  // As glColor4ub turns bytes into colours: byte / 255.
  glUniform4f(webgl.colour, mode.red / 255.0f, mode.green / 255.0f, mode.blue / 255.0f, mode.alpha / 255.0f);
}

void ApplyScissor(const Draw& draw) {
  if (!draw.scissorOn) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(draw.scissor[0], webgl.frameBottom + draw.scissor[1], draw.scissor[2], draw.scissor[3]);
}

// The vertex attributes read from vertex `first` of the frame's list on.
void PointAt(size_t first) {
  constexpr GLsizei kStride = 4 * sizeof(float);
  const size_t at = first * kStride;
  glVertexAttribPointer(static_cast<GLuint>(webgl.position), 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(at));
  glVertexAttribPointer(static_cast<GLuint>(webgl.texCoord), 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(at + 2 * sizeof(float)));
}

void DrawKept(const Draw& draw) {
  if (draw.shape == Draw::Shape::kClear) {
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  ApplyMode(draw.mode);
  if (draw.shape == Draw::Shape::kFan) {
    PointAt(draw.first);
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(draw.count));
    return;
  }
  for (size_t done = 0; done < draw.count; done += kQuadsPerBatch * 4) {
    const size_t count = std::min(draw.count - done, kQuadsPerBatch * 4);
    PointAt(draw.first + done);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  }
}

// Carries out the kept draws, in order, onto the canvas's buffer.
void DrawPending() {
  if (webgl.pending.empty()) return;
  const std::vector<float>& vertices = webgl.frameVertices;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STREAM_DRAW);
  for (const Draw& draw : webgl.pending) {
    ApplyScissor(draw);
    DrawKept(draw);
  }
  glDisable(GL_SCISSOR_TEST);
  webgl.pending.clear();
  webgl.frameVertices.clear();
}

void DropPending() {
  webgl.pending.clear();
  webgl.frameVertices.clear();
}

}  // namespace

// The fixed state, for a width x height frame at the top-left of a drawable `drawableHeight` rows
// high (the canvas's buffer: the frame enlarged k times, EnlargeFrame): the program above with its
// projection; drawing over the frame's corner; off: depth and stencil tests, face culling, dithering, the scissor test (on
// only inside DrawWithin), blending (set at every draw); all four channels writable; pack and
// unpack alignment 1 and no flipping or premultiplying on upload, so texture uploads and read-backs
// move bytes as they are; clear colour opaque black; blend factors source alpha, one minus source
// alpha. The canvas itself starts black.
void SetUpFixedState(int32_t width, int32_t height, int32_t drawableHeight) {
  if (!webgl.made) {
    MakeProgram();
    MakeBuffers();
    webgl.width = width;
    webgl.height = height;
    webgl.made = true;
  }
  DropPending();
  glUseProgram(webgl.program);
  glUniform2f(webgl.toClip, 2.0f / static_cast<float>(width), 2.0f / -static_cast<float>(height));
  webgl.frameBottom = drawableHeight - height;
  glViewport(0, webgl.frameBottom, width, height);
  for (GLenum capability : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_DITHER, GL_SCISSOR_TEST,
                            GL_BLEND, GL_POLYGON_OFFSET_FILL, GL_SAMPLE_COVERAGE, GL_SAMPLE_ALPHA_TO_COVERAGE}) {
    glDisable(capability);
  }
  glDepthMask(GL_FALSE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  for (GLenum alignment : {GL_PACK_ALIGNMENT, GL_UNPACK_ALIGNMENT}) glPixelStorei(alignment, 1);
  constexpr GLenum kUnpackFlipY = 0x9240, kUnpackPremultiplyAlpha = 0x9241;  // WebGL's own
  for (GLenum flag : {kUnpackFlipY, kUnpackPremultiplyAlpha}) glPixelStorei(flag, GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClear(GL_COLOR_BUFFER_BIT);
}

// The page sizes the canvas and never cuts the game's drawing buffer, which the browser keeps
// until the page composites it; the drawing stays where it is.
bool DrawOffscreen(bool on, int32_t, int32_t) { return !on; }

void ReleaseFixedState() {
  if (!webgl.made) return;
  glDeleteBuffers(1, &webgl.vertices);
  glDeleteBuffers(1, &webgl.quadIndices);
  glDeleteProgram(webgl.program);
  if (webgl.enlarging != 0) glDeleteTextures(1, &webgl.enlarging);
  webgl = WebGlState{};
}

void Prepare(const DrawMode& mode) { webgl.mode = mode; }

void DrawQuads(std::span<const ScreenPoint> corners) { Keep(Draw::Shape::kQuads, corners, {}); }

void DrawTexturedQuads(std::span<const ScreenPoint> corners, std::span<const TexCoord> coords) {
  Keep(Draw::Shape::kQuads, corners, coords);
}

void DrawPolygon(std::span<const ScreenPoint> corners) {
  if (corners.size() >= 3) Keep(Draw::Shape::kFan, corners, {});
}

uint32_t CreateTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  return texture;
}

// WebGL has no proxy textures: the largest side is its word, and a failed upload says the rest.
bool TextureFits(int32_t tw, int32_t th) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  return tw <= largest && th <= largest;
}

bool UploadTexture(uint32_t texture, int32_t tw, int32_t th, const uint8_t* rgba, Sampling sampling) {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint filter = sampling == Sampling::kNearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Every texture the layer makes has power-of-two sides, so WebGL 1 lets it repeat as OpenGL
  // 1.1 does by default; samples stay inside the picture's border anyway.
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) glTexParameteri(GL_TEXTURE_2D, wrap, GL_REPEAT);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}

// A picture goes only when its frames will never be shown (the game over, a failed start-up): the
// draws kept go too, so none of them can reach the canvas with its texture gone.
void DeleteTexture(uint32_t texture) {
  DropPending();
  const GLuint name = texture;
  glDeleteTextures(1, &name);
}

void SetScissorTest(bool on) { webgl.scissorOn = on; }

void Scissor(int32_t x, int32_t y, int32_t w, int32_t h) {
  webgl.scissor[0] = x, webgl.scissor[1] = y, webgl.scissor[2] = w, webgl.scissor[3] = h;
}

void ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* rgba) {
  DrawPending();
  glReadPixels(x, webgl.frameBottom + y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// A clear of the whole buffer makes every draw kept before it pointless.
void Clear() {
  if (!webgl.scissorOn) DropPending();
  Keep(Draw::Shape::kClear, {}, {});
}

void Finish() { DrawPending(); }

// The frame's draws are carried out, the frame copied into a texture of its size, and that drawn
// over the whole drawable (k times the frame) by nearest sampling. A drawable pixel X samples the
// copy at (X + 0.5) / k of a texel, never near a texel's edge, so each pixel of the frame becomes a
// k x k block of exactly its colour. WebGL 1 has no glCopyPixels with a zoom, which the desktop
// uses. The canvas has no alpha channel, so the copy holds RGB: a texel's alpha reads as 1.
void EnlargeFrame(int32_t width, int32_t height, int32_t scale, PixelCorner corner) {
  DrawPending();
  if (webgl.enlarging == 0) webgl.enlarging = CreateTexture();
  glBindTexture(GL_TEXTURE_2D, webgl.enlarging);
  // Its sides are the frame's, not powers of two: WebGL 1 samples such a texture only clamped and
  // without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, webgl.frameBottom, width, height, 0);
  const auto bigWidth = static_cast<float>(width * scale), bigHeight = static_cast<float>(height * scale);
  glViewport(corner.x, corner.y, width * scale, height * scale);
  glUniform2f(webgl.toClip, 2.0f / bigWidth, 2.0f / -bigHeight);
  // Rows go downwards on the drawable and upwards in the copy, as GL read them.
  const float corners[] = {0.0f, 0.0f, 0.0f, 1.0f, bigWidth, 0.0f, 1.0f, 1.0f,
                           bigWidth, bigHeight, 1.0f, 0.0f, 0.0f, bigHeight, 0.0f, 0.0f};
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
  PointAt(0);
  glDisable(GL_SCISSOR_TEST);
  ApplyMode(DrawMode{false, false, true, webgl.enlarging});
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  glUniform2f(webgl.toClip, 2.0f / static_cast<float>(width), 2.0f / -static_cast<float>(height));
  glViewport(0, webgl.frameBottom, width, height);
}

// The browser smooths the canvas down to its shown size itself: the platform asks only for whole
// enlargements (app/platform/web/platform.cpp).
void SmoothFrame(int32_t, int32_t, const ShownSize&, PixelCorner) {}
// The page's drawable is always the picture's own size (platform::DrawableSize answers 0 x 0 there),
// so no margin is ever left round it.
void ClearAround(PixelCorner, int32_t, int32_t, int32_t, int32_t) {}
void CapTextureSide(int32_t) {}

}  // namespace gpu
