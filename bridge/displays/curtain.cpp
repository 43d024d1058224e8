// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/curtain.h"

namespace hb {

void Curtain::apply() {
    curtains_.clear();
    if (!shared_.curtainOn) {
        colors_.restoreSystemColors();
        refusalSent_ = false;
        return;
    }
    // The platform's display lists stop at 16.
    constexpr size_t most = 16;
    const TransferFormula black{0, 0, 1};
    DisplayID own = virtualScreen_.id();
    auto online = displays_.onlineDisplays();
    if (online.size() > most) online.resize(most);
    bool refused = false;
    for (DisplayID d : online)
        if ((own == 0 || d != own) && !colors_.setFormula(d, black, black, black)) refused = true;
    if (refused && !refusalSent_) {
        out_.emitJSON({{"t", "error"},
                       {"code", "curtain"},
                       {"msg", "A display of this computer cannot be blacked out: it lets no program change its "
                               "colours. The curtain does not hide it."}});
        refusalSent_ = true;
    }

    shields_.becomeAccessory();
    for (const ScreenInfo& screen : displays_.screens()) {
        if (!screen.id) continue;
        if (auto window = shields_.cover(displays_.bounds(*screen.id))) curtains_.push_back(std::move(window));
    }
}

} // namespace hb
