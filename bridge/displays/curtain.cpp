#include "displays/curtain.h"

namespace hb {

void Curtain::apply() {
    curtains_.clear();
    if (!shared_.curtainOn) {
        colors_.restoreSystemColors();
        return;
    }
    // The platform's display lists stop at 16.
    constexpr size_t most = 16;
    const TransferFormula black{0, 0, 1};
    DisplayID own = virtualScreen_.id();
    auto online = displays_.onlineDisplays();
    if (online.size() > most) online.resize(most);
    for (DisplayID d : online)
        if (own == 0 || d != own) colors_.setFormula(d, black, black, black);

    shields_.becomeAccessory();
    for (const ScreenInfo& screen : displays_.screens()) {
        if (!screen.id) continue;
        if (auto window = shields_.cover(displays_.bounds(*screen.id))) curtains_.push_back(std::move(window));
    }
}

} // namespace hb
