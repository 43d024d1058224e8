// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace halvek {

// Loads the compiled translation for `language` ("de", "ja", ...; "" for English) from the
// program's resources and makes L look texts up in it (context "Halvek"). Returns false
// when there is no translation for it; texts then stay English.
bool installTranslations(const std::string& language);

} // namespace halvek
