// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/emitter.h"

namespace hb {

void Emitter::emitJSON(const Json& object) {
    std::string text;
    try {
        text = object.dump();
    } catch (const Json::exception&) {
        return;
    }
    emit(frame::message, Bytes(text.begin(), text.end()));
}

} // namespace hb
