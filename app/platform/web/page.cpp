// The calls into the page's JavaScript (orvanta-page.js defines Module.page). Nothing else in the
// game reaches the page.
#include "app/platform/web/page.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, JsShowLine, (const char* text), { Module.page.showLine(UTF8ToString(text)); });
EM_JS(void, JsShowError, (const char* text), { Module.page.showError(UTF8ToString(text)); });
EM_JS(void, JsLog, (const char* text), { console.log(UTF8ToString(text)); });
EM_JS(void, JsFramePresented, (int frame), { Module.page.framePresented(frame); });
EM_JS(void, JsShowCanvas, (double width, double height), { Module.page.showCanvas(width, height); });
EM_JS(double, JsViewportWidth, (), { return window.innerWidth; });
EM_JS(double, JsViewportHeight, (), { return window.innerHeight; });

}  // namespace

namespace page {

void ShowLine(const std::string& text) { JsShowLine(text.c_str()); }
void ShowError(const std::string& line) { JsShowError(line.c_str()); }
void Log(const std::string& line) { JsLog(line.c_str()); }
void FramePresented(int32_t frame) { JsFramePresented(frame); }
void ShowCanvas(double cssWidth, double cssHeight) { JsShowCanvas(cssWidth, cssHeight); }
double ViewportWidth() { return JsViewportWidth(); }
double ViewportHeight() { return JsViewportHeight(); }

}  // namespace page
