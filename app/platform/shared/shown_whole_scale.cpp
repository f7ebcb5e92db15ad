// The shown scale of a platform that shows only whole numbers: its window's whole-number scale.
// The browser links this; the SDL and Windows platforms and the replay tool's answer for
// themselves.
#include "app/platform/platform.h"

namespace platform {

double ShownScale() {
  return WindowScale();
}

}  // namespace platform
