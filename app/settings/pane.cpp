#include "settings/pane.h"

namespace halvek {

namespace {

struct PaneInfo {
    Pane pane;
    const char* id;
    const char* title;
    const char* icon;
    SystemColor color;
};

constexpr std::array<PaneInfo, 7> panes{{
    {Pane::overview, "overview", "Overview", "house.fill", SystemColor::blue},
    {Pane::connect, "connect", "Connect a Device", "qrcode", SystemColor::orange},
    {Pane::tablets, "tablets", "Devices", "ipad.landscape", SystemColor::indigo},
    {Pane::access, "access", "Access", "lock.fill", SystemColor::pink},
    {Pane::screen, "screen", "Screen and Sleep", "display", SystemColor::cyan},
    {Pane::permissions, "permissions", "Permissions", "hand.raised.fill", SystemColor::green},
    {Pane::general, "general", "General", "gear", SystemColor::gray},
}};

const PaneInfo& info(Pane pane) { return panes[size_t(pane)]; }

}  // namespace

std::string paneId(Pane pane) { return info(pane).id; }
std::string paneTitle(Pane pane) { return info(pane).title; }
std::string paneIcon(Pane pane) { return info(pane).icon; }
SystemColor paneColor(Pane pane) { return info(pane).color; }

std::optional<Pane> paneFromId(const std::string& id) {
    for (const auto& entry : panes)
        if (id == entry.id) return entry.pane;
    return std::nullopt;
}

NavStart navStartFromArguments(const std::vector<std::string>& arguments) {
    NavStart start;
    bool paneFound = false;
    const std::string panePrefix = "--pane=";
    for (const auto& argument : arguments) {
        if (!paneFound && argument.rfind(panePrefix, 0) == 0) {
            if (auto pane = paneFromId(argument.substr(panePrefix.size()))) {
                start.pane = *pane;
                paneFound = true;
            }
        }
        if (argument.rfind("--setup", 0) == 0) start.setup = true;
        if (argument == "--setup-fresh") start.fresh = true;
    }
    return start;
}

}  // namespace halvek
