// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_event_sink.h"

namespace hb {

// A refused type is neither recorded nor allowed to move the pointer. Moves and drags of any
// button set `position` to the event's location; other events leave it as it was.
bool SimEventSink::post(const InputEvent& event) {
    if (refuse.count(event.type)) return false;
    events.push_back(event);
    if (event.type == eventtype::mouseMoved || event.type == eventtype::leftMouseDragged ||
        event.type == eventtype::rightMouseDragged || event.type == eventtype::otherMouseDragged)
        position = event.location;
    return true;
}

} // namespace hb
