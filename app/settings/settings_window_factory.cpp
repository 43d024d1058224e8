#include "platform/qt/status_window.h"
#include "shell/settings_window_calls.h"

namespace halvek {

// The window Halvek shows for its settings. The plain status window stands in until the
// settings window proper is wired here.
SettingsWindowFactory settingsWindowFactory() {
    return [](SettingsWindowParts parts) -> std::unique_ptr<SettingsWindowCalls> {
        return std::make_unique<StatusWindow>(parts);
    };
}

} // namespace halvek
