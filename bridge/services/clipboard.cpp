// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/clipboard.h"

#include <algorithm>

namespace hb {

// The first two are the macOS markers; X11 password managers offer the KDE hint.
const std::vector<std::string> Clipboard::secret = {"org.nspasteboard.ConcealedType",
                                                    "org.nspasteboard.TransientType", "x-kde-passwordManagerHint"};

Clipboard::Clipboard(Pasteboard& pasteboard, Emitter& out, Queue& main)
    : pasteboard_(pasteboard), out_(out), main_(main), lastCount_(pasteboard.changeCount()) {}

void Clipboard::watch(bool on) {
    timer_.cancel();
    timer_ = Timer();
    if (!on) return;
    // Copies made while not watching are not sent late.
    lastCount_ = pasteboard_.changeCount();
    timer_ = main_.every(pollInterval, [this] { tick(); });
}

void Clipboard::tick() {
    int64_t count = pasteboard_.changeCount();
    if (count == lastCount_) return;
    lastCount_ = count;
    for (const auto& type : pasteboard_.types())
        if (std::find(secret.begin(), secret.end(), type) != secret.end()) return;
    auto text = pasteboard_.text();
    if (!text || text->empty() || *text == lastText_ || text->size() > maxBytes) return;
    lastText_ = *text;
    out_.emitJSON({{"t", "clip"}, {"s", *text}});
}

void Clipboard::write(const std::string& text) {
    if (text.empty() || text == lastText_) return;
    lastText_ = text;
    pasteboard_.writeText(text);
    lastCount_ = pasteboard_.changeCount();
}

} // namespace hb
