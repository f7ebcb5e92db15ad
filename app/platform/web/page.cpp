// The calls into the page's JavaScript (orvanta-page.js defines Module.page, orvanta-share.js adds
// the link's part, orvanta-fit.js the canvas's size). Nothing else in the
// game reaches the page.
#include "app/platform/web/page.h"

#include <emscripten/emscripten.h>

namespace {

// The scripts of EM_JS are JavaScript, laid out as the page's scripts are.
// clang-format off
EM_JS(void, JsShowLine, (const char* text), { Module.page.showLine(UTF8ToString(text)); });
EM_JS(void, JsShowError, (const char* text), { Module.page.showError(UTF8ToString(text)); });
EM_JS(void, JsLog, (const char* text), { console.log(UTF8ToString(text)); });
EM_JS(void, JsFramePresented, (int frame), { Module.page.framePresented(frame); });
EM_JS(double, JsShownWidth, (), { return Module.page.shownSize()[0]; });
EM_JS(double, JsShownHeight, (), { return Module.page.shownSize()[1]; });
EM_JS(void, JsCanvasSized, (), { Module.page.canvasSized(); });
EM_JS(void, JsOfferGame, (const char* bytes, int length), { Module.page.offerGame(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(void, JsShowPlaying, (const char* what), { Module.page.showPlaying(UTF8ToString(what)); });
EM_JS(void, JsRefuse, (const char* name, const char* line, const char* after), {
  Module.page.refuse(UTF8ToString(name), UTF8ToString(line), UTF8ToString(after));
});
EM_JS(void, JsTellStatus, (int score, int lives, int level), { Module.page.tellStatus(score, lives, level); });
// clang-format on

}  // namespace

namespace page {

void ShowLine(const std::string& text) {
  JsShowLine(text.c_str());
}
void ShowError(const std::string& line) {
  JsShowError(line.c_str());
}
void Log(const std::string& line) {
  JsLog(line.c_str());
}
void FramePresented(int32_t frame) {
  JsFramePresented(frame);
}
double ShownWidth() {
  return JsShownWidth();
}
double ShownHeight() {
  return JsShownHeight();
}
void CanvasSized() {
  JsCanvasSized();
}
void OfferGame(const std::string& recording) {
  JsOfferGame(recording.data(), static_cast<int>(recording.size()));
}
void ShowPlaying(const char* what) {
  JsShowPlaying(what);
}
void Refuse(const std::string& name, const std::string& line, const std::string& after) {
  JsRefuse(name.c_str(), line.c_str(), after.c_str());
}
void TellStatus(int32_t score, int32_t lives, int32_t level) {
  JsTellStatus(score, lives, level);
}

}  // namespace page
