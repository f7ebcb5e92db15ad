// The shown scale of a platform that shows only whole numbers: its window's whole-number scale.
// Windows and the browser link this; the SDL platform and the replay tool's answer for themselves.
#include "app/platform/platform.h"

namespace platform {

double ShownScale() { return WindowScale(); }

}  // namespace platform
