// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen_capture.h"

namespace hb {

void answerActiveDisplays(DisplayServices& displays, Queue& queue, ScreenCapture::DisplaysAnswer answer) {
    std::vector<ShareableDisplay> list;
    for (DisplayID id : displays.activeDisplays()) {
        Rect r = displays.bounds(id);
        if (!r.isEmpty()) list.push_back({id, r.width, r.height});
    }
    queue.async([answer, list] { answer(list, ""); });
}

} // namespace hb
