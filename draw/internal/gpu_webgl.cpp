// The drawing layer's graphics operations on WebGL 1, the browser's: small shader programs
// standing in for OpenGL 1.1's fixed functions (the same orthographic projection, colour times
// texel, the alpha test), quads as two triangles and polygons as a fan, the draws of a frame kept
// until it is shown, and the frame enlarged in one draw of a program of its own. Does not: make the
// context (the web platform does), or touch the canvas but when a frame is shown or read back.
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

// MODULATE and the alpha test of OpenGL 1.1 (GL_GEQUAL 0.5), as four programs: with and without a
// texture, with and without the test. SwiftShader runs the fragment shader on the CPU for every
// pixel, and one program choosing both at every pixel cost it a good part of the page's frames.
// High precision where the GPU has it: half floats would round a byte's product a step off.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform vec4 colour;
varying highp vec2 uv;
void main() {
#ifdef TEXTURED
  vec4 c = colour * texture2D(picture, uv);
#else
  vec4 c = colour;
#endif
#ifdef ALPHA_TEST
  if (c.a < 0.5) discard;
#endif
  gl_FragColor = c;
}
)";

// The frame's copy drawn over the canvas's whole buffer, by a program of its own that does nothing
// else: at 1600 x 1200, the game's program with its choices cost SwiftShader (which runs it on the
// CPU for every pixel) about a fifth of the page's frames, and one that read gl_FragCoord as many.
// It takes the picture's corners in clip space, and `along`, which runs from 0 to 1 across the
// picture (the copy's texture coordinates) and, interpolated, is (X + 0.5) / w at pixel X's centre.
constexpr const char* kEnlargingVertexShader = R"(
attribute vec2 position;
varying highp vec2 along;
void main() {
  gl_Position = vec4(position, 0.0, 1.0);
  along = position * 0.5 + 0.5;
}
)";

// Enlarged k times: pixel X of the picture samples the copy at (X + 0.5) / k of a texel, nearest,
// never near a texel's edge, so each pixel of the frame becomes a k x k block of exactly its
// colour.
constexpr const char* kEnlargingFragmentShader = R"(
precision highp float;
uniform sampler2D frame;
varying highp vec2 along;
void main() { gl_FragColor = texture2D(frame, along); }
)";

// The vertex arrays, the same in every program: x, y and u, v of each vertex.
constexpr GLuint kPosition = 0, kTexCoord = 1;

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
  int32_t frameBottom = 0;  // the GL row of the frame's bottom: it sits at the drawable's top-left
  GLuint enlarging = 0;     // the frame's copy, while it is enlarged (EnlargeFrame)
  GLuint offscreen = 0;     // a framebuffer drawing into `enlarging`, where the driver has one
  bool drawingOffscreen = false;  // the frame is drawn into `enlarging`, not the canvas's corner
  struct GameProgram {
    GLuint program = 0;
    GLint toClip = -1, colour = -1;
  };
  GameProgram programs[4];      // by GameProgramFor
  int current = -1;             // the one in use, or -1: the next draw picks its own
  GLuint enlargingProgram = 0;  // made the first time it is needed
  GLuint vertices = 0, quadIndices = 0;
  DrawMode mode;           // the last prepared
  bool scissorOn = false;  // as set, for the draws to come
  GLint scissor[4] = {};
  std::vector<Draw> pending;  // kept since the frame's clear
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

GLuint Link(const char* vertexSource, const char* fragmentSource) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // The same arrays serve every program.
  glBindAttribLocation(program, kPosition, "position");
  glBindAttribLocation(program, kTexCoord, "texCoord");
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) throw RuntimeError("cannot link the WebGL shader program");
  return program;
}

int GameProgramFor(const DrawMode& mode) {
  return (mode.textured ? 1 : 0) + (mode.alphaTest ? 2 : 0);
}

void MakePrograms() {
  for (int i = 0; i < 4; ++i) {
    const std::string defines =
        std::string(i & 1 ? "#define TEXTURED 1\n" : "") + (i & 2 ? "#define ALPHA_TEST 1\n" : "");
    WebGlState::GameProgram& made = webgl.programs[i];
    made.program = Link(kVertexShader, (defines + kFragmentShader).c_str());
    glUseProgram(made.program);
    made.toClip = glGetUniformLocation(made.program, "toClip");
    made.colour = glGetUniformLocation(made.program, "colour");
    glUniform1i(glGetUniformLocation(made.program, "picture"), 0);
  }
}

void MakeBuffers() {
  glGenBuffers(1, &webgl.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, webgl.vertices);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kTexCoord);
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
void Keep(Draw::Shape shape, std::span<const ScreenPoint> corners,
          std::span<const TexCoord> coords) {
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
  const int wanted = GameProgramFor(mode);
  if (webgl.current != wanted) glUseProgram(webgl.programs[wanted].program);
  webgl.current = wanted;
  if (mode.textured) glBindTexture(GL_TEXTURE_2D, mode.texture);
  // As glColor4ub turns bytes into colours: byte / 255.
  glUniform4f(webgl.programs[wanted].colour, mode.red / 255.0f, mode.green / 255.0f,
              mode.blue / 255.0f, mode.alpha / 255.0f);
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
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(at));
  glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, kStride,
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
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STREAM_DRAW);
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

namespace {

// Where the canvas's buffer is larger than the frame, the frame is drawn into a texture of its own
// size through a framebuffer, and the canvas gets one draw a frame: the picture made from it. So
// neither the frame's clear nor a copy of it touches the rest of the buffer, which SwiftShader
// would pay for. RGB, as the canvas is: its pixels read back with alpha 255, as the canvas's do.
// WebGL 1 does not promise an RGB framebuffer; without one the frame is drawn in the canvas's
// corner and copied (CopyFrame).
bool DrawOffscreen(int32_t width, int32_t height) {
  if (webgl.enlarging == 0) webgl.enlarging = CreateTexture();
  glBindTexture(GL_TEXTURE_2D, webgl.enlarging);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
    glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (webgl.offscreen == 0) glGenFramebuffers(1, &webgl.offscreen);
  glBindFramebuffer(GL_FRAMEBUFFER, webgl.offscreen);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, webgl.enlarging, 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

// The fixed state, for a width x height frame at the top-left of a drawable `drawableHeight` rows
// high (the canvas's buffer: the frame enlarged k times, EnlargeFrame): the programs above with
// their projection; drawing over the frame's corner, or into a texture of its own where the
// drawable is larger (DrawOffscreen); off: depth and stencil tests, face culling, dithering, the
// scissor test (on only inside DrawWithin), blending (set at every draw); all four channels
// writable; pack and unpack alignment 1 and no flipping or premultiplying on upload, so texture
// uploads and read-backs move bytes as they are; clear colour opaque black; blend factors source
// alpha, one minus source alpha. The canvas itself starts black.
void SetUpFixedState(int32_t width, int32_t height, int32_t drawableHeight) {
  if (!webgl.made) {
    MakePrograms();
    MakeBuffers();
    webgl.width = width;
    webgl.height = height;
    webgl.made = true;
  }
  DropPending();
  for (const WebGlState::GameProgram& program : webgl.programs) {
    glUseProgram(program.program);
    glUniform2f(program.toClip, 2.0f / static_cast<float>(width),
                2.0f / -static_cast<float>(height));
  }
  webgl.current = -1;
  webgl.drawingOffscreen = drawableHeight > height && DrawOffscreen(width, height);
  if (!webgl.drawingOffscreen) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  webgl.frameBottom = webgl.drawingOffscreen ? 0 : drawableHeight - height;
  glViewport(0, webgl.frameBottom, width, height);
  for (GLenum capability :
       {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_DITHER, GL_SCISSOR_TEST, GL_BLEND,
        GL_POLYGON_OFFSET_FILL, GL_SAMPLE_COVERAGE, GL_SAMPLE_ALPHA_TO_COVERAGE}) {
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
bool DrawOffscreen(bool on, int32_t, int32_t) {
  return !on;
}

void ReleaseFixedState() {
  if (!webgl.made) return;
  glDeleteBuffers(1, &webgl.vertices);
  glDeleteBuffers(1, &webgl.quadIndices);
  for (const WebGlState::GameProgram& program : webgl.programs) glDeleteProgram(program.program);
  if (webgl.enlargingProgram != 0) glDeleteProgram(webgl.enlargingProgram);
  if (webgl.enlarging != 0) glDeleteTextures(1, &webgl.enlarging);
  if (webgl.offscreen != 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &webgl.offscreen);
  }
  webgl = WebGlState{};
}

void Prepare(const DrawMode& mode) {
  webgl.mode = mode;
}

void DrawQuads(std::span<const ScreenPoint> corners) {
  Keep(Draw::Shape::kQuads, corners, {});
}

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

bool UploadTexture(uint32_t texture, int32_t tw, int32_t th, const uint8_t* rgba,
                   Sampling sampling) {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint filter = sampling == Sampling::kNearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Every texture the layer makes has power-of-two sides, so WebGL 1 lets it repeat as OpenGL
  // 1.1 does by default; samples stay inside the picture's border anyway.
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
    glTexParameteri(GL_TEXTURE_2D, wrap, GL_REPEAT);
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

void SetScissorTest(bool on) {
  webgl.scissorOn = on;
}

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

void Finish() {
  DrawPending();
}

namespace {

// The frame's draws carried out, and the frame in a texture of its size, sampled nearest: drawn
// there (DrawOffscreen), or else copied from the canvas's corner. Its sides are the frame's, not
// powers of two: WebGL 1 samples such a texture only clamped and without mipmaps. The canvas has no
// alpha channel, so the texture holds RGB: a texel's alpha reads as 1.
void CopyFrame(int32_t width, int32_t height) {
  DrawPending();
  if (webgl.enlarging == 0) webgl.enlarging = CreateTexture();
  glBindTexture(GL_TEXTURE_2D, webgl.enlarging);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
    glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
  if (!webgl.drawingOffscreen)
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, webgl.frameBottom, width, height, 0);
}

GLuint PictureProgram(GLuint& program, const char* vertexSource, const char* fragmentSource) {
  if (program == 0) {
    program = Link(vertexSource, fragmentSource);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "frame"), 0);
  }
  glUseProgram(program);
  return program;
}

// The copy drawn by `program` over the picture, w x h pixels with its bottom-left corner at
// `corner`; the frame's viewport again afterwards, and the game's next draw picks its program.
void DrawPicture(GLuint program, PixelCorner corner, int32_t w, int32_t h) {
  if (webgl.drawingOffscreen) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(corner.x, corner.y, w, h);
  const float corners[] = {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f,  -1.0f, 0.0f, 0.0f,
                           1.0f,  1.0f,  0.0f, 0.0f, -1.0f, 1.0f,  0.0f, 0.0f};
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
  PointAt(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, webgl.enlarging);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  webgl.current = -1;
  // Not bound while the game draws into it again.
  glBindTexture(GL_TEXTURE_2D, 0);
  if (webgl.drawingOffscreen) glBindFramebuffer(GL_FRAMEBUFFER, webgl.offscreen);
  glViewport(0, webgl.frameBottom, webgl.width, webgl.height);
}

}  // namespace

// WebGL 1 has no glCopyPixels with a zoom, which the desktop uses: the frame is copied into a
// texture of its size and drawn enlarged from there.
void EnlargeFrame(int32_t width, int32_t height, int32_t scale, PixelCorner corner) {
  CopyFrame(width, height);
  const GLuint program =
      PictureProgram(webgl.enlargingProgram, kEnlargingVertexShader, kEnlargingFragmentShader);
  DrawPicture(program, corner, width * scale, height * scale);
}

// The browser smooths the canvas down to its shown size itself: the platform asks only for whole
// enlargements (app/platform/web/platform.cpp). Smoothing the frame into a buffer of the shown size
// in one draw gave the same picture, but cost SwiftShader more than the k-times buffer did (45
// frames a second against 52 at 1920 x 1080 on two cores).
void SmoothFrame(int32_t, int32_t, const ShownSize&, PixelCorner) {}
// The page's drawable is always the picture's own size (platform::DrawableSize answers 0 x 0
// there), so no margin is ever left round it.
void ClearAround(PixelCorner, int32_t, int32_t, int32_t, int32_t) {}
void CapTextureSide(int32_t) {}

}  // namespace gpu
