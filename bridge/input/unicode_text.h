// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// Text by user-perceived characters (extended grapheme clusters); a carriage return
// followed by a line feed is one. Strings are UTF-8.

// The clusters of `text`, in order.
std::vector<std::string> graphemeClusters(std::string_view text);
size_t graphemeCount(std::string_view text);
// Byte length of the first `count` clusters (all of `text` when it has fewer);
// `taken` receives how many clusters that is. Reads no further than it needs.
size_t graphemePrefix(std::string_view text, size_t count, size_t& taken);
// Full Unicode lower case.
std::string lowerCase(std::string_view text);
std::u16string toUtf16(std::string_view text);
std::string toUtf8(std::u16string_view text);

} // namespace hb
