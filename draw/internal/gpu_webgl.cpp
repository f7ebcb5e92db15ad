// The drawing layer's graphics operations on WebGL 1, the browser's: one small shader program
// standing in for OpenGL 1.1's fixed functions (the same orthographic projection, colour times
// texel, the alpha test), quads as two triangles and polygons as a fan, and a back buffer of the
// layer's own. Does not: make the context (the web platform does) or show anything but at Finish.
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

// WebGL shows the canvas's own buffer whenever the page's frame callback returns, drawn or not.
// The game draws a frame it may then decide not to show (the last ball), so it draws into a back
// buffer of its own, a framebuffer with one texture, and Finish copies that onto the canvas.
struct WebGlState {
  bool made = false;
  int32_t width = 0, height = 0;
  GLuint program = 0;
  GLint position = -1, texCoord = -1;
  GLint toClip = -1, colour = -1, textured = -1, alphaTest = -1;
  GLuint vertices = 0, quadIndices = 0;
  GLuint backBuffer = 0, backTexture = 0;
  std::vector<float> staging;  // x, y, u, v per vertex
  bool shownEnlarged = false;  // this frame is on the canvas already, enlarged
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
  const GLsizei stride = 4 * sizeof(float);
  glEnableVertexAttribArray(static_cast<GLuint>(webgl.position));
  glVertexAttribPointer(static_cast<GLuint>(webgl.position), 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(static_cast<GLuint>(webgl.texCoord));
  glVertexAttribPointer(static_cast<GLuint>(webgl.texCoord), 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(2 * sizeof(float)));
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

// The back buffer: RGBA bytes, one texel per pixel, sampled only texel for texel.
void MakeBackBuffer(int32_t width, int32_t height) {
  glGenTextures(1, &webgl.backTexture);
  glBindTexture(GL_TEXTURE_2D, webgl.backTexture);
  for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) glTexParameteri(GL_TEXTURE_2D, filter, GL_NEAREST);
  // Not a power of two: WebGL 1 samples such a texture only clamped.
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &webgl.backBuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, webgl.backBuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, webgl.backTexture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw RuntimeError("cannot make the WebGL back buffer");
}

// Sends the staged vertices (x, y, u, v each) to the vertex buffer.
void UploadStaged() {
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(webgl.staging.size() * sizeof(float)),
               webgl.staging.data(), GL_STREAM_DRAW);
}

void Stage(std::span<const ScreenPoint> corners, std::span<const TexCoord> coords) {
  std::vector<float>& out = webgl.staging;
  out.clear();
  for (size_t i = 0; i < corners.size(); ++i) {
    const TexCoord uv = coords.empty() ? TexCoord{0.0f, 0.0f} : coords[i];
    out.insert(out.end(), {corners[i].x, corners[i].y, uv.u, uv.v});
  }
}

void DrawStagedQuads(std::span<const ScreenPoint> corners, std::span<const TexCoord> coords) {
  for (size_t first = 0; first < corners.size(); first += kQuadsPerBatch * 4) {
    const size_t count = std::min(corners.size() - first, kQuadsPerBatch * 4);
    Stage(corners.subspan(first, count), coords.empty() ? coords : coords.subspan(first, count));
    UploadStaged();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  }
}

}  // namespace

// The fixed state, for a width x height frame (the back buffer is the frame alone whatever the
// canvas's scale, which only the copy onto the canvas sees): the program above with its
// projection; drawing into the back buffer over its whole size; off: depth and stencil tests, face culling,
// dithering, the scissor test (on only inside DrawWithin), blending (set at every draw);
// all four channels writable; pack and unpack alignment 1 and no flipping or premultiplying on
// upload, so texture uploads and read-backs move bytes as they are; clear colour opaque black;
// blend factors source alpha, one minus source alpha. The canvas itself starts black.
void SetUpFixedState(int32_t width, int32_t height, int32_t) {
  if (!webgl.made) {
    MakeProgram();
    MakeBuffers();
    MakeBackBuffer(width, height);
    webgl.width = width;
    webgl.height = height;
    webgl.made = true;
  }
  glUseProgram(webgl.program);
  glUniform2f(webgl.toClip, 2.0f / static_cast<float>(width), 2.0f / -static_cast<float>(height));
  glViewport(0, 0, width, height);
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
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, webgl.backBuffer);
}

void ReleaseFixedState() {
  if (!webgl.made) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &webgl.backBuffer);
  glDeleteTextures(1, &webgl.backTexture);
  glDeleteBuffers(1, &webgl.vertices);
  glDeleteBuffers(1, &webgl.quadIndices);
  glDeleteProgram(webgl.program);
  webgl = WebGlState{};
}

void Prepare(const DrawMode& mode) {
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

void DrawQuads(std::span<const ScreenPoint> corners) { DrawStagedQuads(corners, {}); }

void DrawTexturedQuads(std::span<const ScreenPoint> corners, std::span<const TexCoord> coords) {
  DrawStagedQuads(corners, coords);
}

void DrawPolygon(std::span<const ScreenPoint> corners) {
  if (corners.size() < 3) return;
  Stage(corners, {});
  UploadStaged();
  glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(corners.size()));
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

void DeleteTexture(uint32_t texture) {
  const GLuint name = texture;
  glDeleteTextures(1, &name);
}

void SetScissorTest(bool on) {
  if (on)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}

void Scissor(int32_t x, int32_t y, int32_t w, int32_t h) { glScissor(x, y, w, h); }

void ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* rgba) {
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Clear() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

namespace {

// The back buffer onto the canvas, at its bottom-left at scale 1 and over the whole of one `scale`
// times as large, each texel a scale x scale block (it is sampled nearest), which the browser shows
// when the page's frame callback returns. The back
// buffer's bottom row is the texture's first, as GL counts rows; the projection maps the frame
// onto whatever the viewport is.
void ShowBackBuffer(int32_t scale) {
  const float w = static_cast<float>(webgl.width);
  const float h = static_cast<float>(webgl.height);
  const ScreenPoint corners[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
  const TexCoord coords[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, webgl.width * scale, webgl.height * scale);
  DrawMode copy;
  copy.textured = true;
  copy.texture = webgl.backTexture;
  Prepare(copy);
  DrawTexturedQuads(corners, coords);
  glViewport(0, 0, webgl.width, webgl.height);
  glBindFramebuffer(GL_FRAMEBUFFER, webgl.backBuffer);
}

}  // namespace

void Finish() {
  if (!webgl.shownEnlarged) ShowBackBuffer(1);
  webgl.shownEnlarged = false;
}

// The frame stays in the layer's own back buffer, which the canvas only ever shows copied: the
// copy is made enlarged now, and Finish leaves it be.
void EnlargeFrame(int32_t, int32_t, int32_t scale) {
  ShowBackBuffer(scale);
  webgl.shownEnlarged = true;
}

}  // namespace gpu
