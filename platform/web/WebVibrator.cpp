/*
 * Asks the page to vibrate if the browser can, turning seconds into rounded milliseconds: 0.25
 * becomes 250.
 */
#include "platform/web/WebVibrator.h"

#include <emscripten.h>

#include <cmath>

extern "C" void runner_page_vibrate(int milliseconds);

namespace eng {

WebVibrator::WebVibrator() : available_(emscripten_run_script_int("'vibrate' in navigator ? 1 : 0") != 0) {}

void WebVibrator::vibrate(float seconds) {
    if (available_) runner_page_vibrate(static_cast<int>(std::lround(seconds * 1000)));
}

}  // namespace eng
