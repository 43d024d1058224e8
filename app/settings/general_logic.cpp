// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/general_logic.h"
#include "notify/host_words.h"

#include "notify/text.h"

namespace halvek {

std::optional<std::string> nameToSave(const std::string& typed, const std::optional<HostState>& state) {
    if (!state) return std::nullopt;
    const auto first = typed.find_first_not_of(" \t");
    std::string trimmed = first == std::string::npos ? "" : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    if (trimmed == state->settings.name) return std::nullopt;
    return trimmed;
}

std::string versionNote(const HostState& state) {
    if (state.update)
        return H(HostWord::updateOut,
                 state.update->version);
    // Only a server that has a feed to look in looks at all.
    if (!state.updates.value_or(true)) return {};
    return L("Halvek looks for a newer version twice a day and tells you when there is one.");
}

}  // namespace halvek
