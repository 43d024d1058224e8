// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/workspace.h"

#include <optional>
#include <string>
#include <vector>

namespace hb {

// Application icons from the freedesktop icon themes: the named icon found in the
// preferred theme, then hicolor, then the pixmaps folders, and drawn at a given size.
class IconTheme {
public:
    // `dataDirs` in order of precedence; `themes` the preferred themes before hicolor.
    IconTheme(std::vector<std::string> dataDirs, std::vector<std::string> themes);

    // The file of the icon `name` (or `name` itself when it is a path) that suits `size`
    // best: a scalable picture, else the smallest at least that large, else the largest.
    std::optional<std::string> find(const std::string& name, int size) const;
    // The picture in `file` (SVG, PNG or another raster format) stretched to size × size.
    static std::optional<IconImage> render(const std::string& file, int size);

private:
    std::vector<std::string> roots_; // theme folders, in order
    std::vector<std::string> pixmaps_;
};

} // namespace hb
