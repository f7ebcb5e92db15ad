// The page's recording of the player's game. A buffer in memory takes every write whole, so the
// recording never fails and is never cut.
#include "app/platform/web/page_recording.h"

#include <memory>

#include "orvanta_version.h"

PageRecording::PageRecording(Window& window) {
  std::string unused;  // a buffer in memory takes the header whole
  writer_.Start(std::make_unique<MemorySink>(bytes_), "this game",
                {"orvanta", ORVANTA_VERSION, ORVANTA_SYSTEM}, unused);
  window.RecordKeys([this](const KeyEvent& event) { writer_.Event(event); });
}

void PageRecording::AfterFrame(const Game& game, int32_t frame, FrameEnd end) {
  writer_.AfterFrame(game, frame, end);
}
