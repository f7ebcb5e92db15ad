// The calls into the page's JavaScript (orvanta-page.js defines Module.page, orvanta-share.js adds the link's part). Nothing else in the
// game reaches the page.
#include "app/platform/web/page.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, JsShowLine, (const char* text), { Module.page.showLine(UTF8ToString(text)); });
EM_JS(void, JsShowError, (const char* text), { Module.page.showError(UTF8ToString(text)); });
EM_JS(void, JsLog, (const char* text), { console.log(UTF8ToString(text)); });
EM_JS(void, JsFramePresented, (int frame), { Module.page.framePresented(frame); });
EM_JS(void, JsShowCanvas, (double width, double height), { Module.page.showCanvas(width, height); });
EM_JS(void, JsOfferGame, (const char* bytes, int length), { Module.page.offerGame(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(void, JsWithdrawGame, (), { Module.page.withdrawGame(); });
EM_JS(double, JsViewportWidth, (), { return window.innerWidth; });
EM_JS(double, JsViewportHeight, (), { return window.innerHeight; });

}  // namespace

namespace page {

void ShowLine(const std::string& text) { JsShowLine(text.c_str()); }
void ShowError(const std::string& line) { JsShowError(line.c_str()); }
void Log(const std::string& line) { JsLog(line.c_str()); }
void FramePresented(int32_t frame) { JsFramePresented(frame); }
void ShowCanvas(double cssWidth, double cssHeight) { JsShowCanvas(cssWidth, cssHeight); }
void OfferGame(const std::string& recording) { JsOfferGame(recording.data(), static_cast<int>(recording.size())); }
void WithdrawGame() { JsWithdrawGame(); }
double ViewportWidth() { return JsViewportWidth(); }
double ViewportHeight() { return JsViewportHeight(); }

}  // namespace page
