// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/accessibility.h"

#include <string>

namespace hb {

// The focused element through AT-SPI (libatspi). Everything runs on the focus queue;
// the connection to the accessibility bus is made on the first call there.
class AtspiAccessibility final : public Accessibility {
public:
    // `display`: the X display whose accessibility bus to use when the session bus is unknown.
    explicit AtspiAccessibility(std::string display) : display_(std::move(display)) {}

    // AT-SPI has no frontmost application of its own, and its toolkits publish their
    // trees without being asked: both answer nothing.
    std::optional<int32_t> frontmostProcess() override { return std::nullopt; }
    void openApplication(int32_t) override {}

    std::optional<ElementRef> focusedElement() override;
    std::optional<AccessibleRole> role(const ElementRef& element) override;
    std::optional<Rect> selectionBounds(const ElementRef& element) override;
    std::optional<Rect> frame(const ElementRef& element) override;

private:
    bool connect();

    std::string display_;
    bool tried_ = false;
    bool connected_ = false;
};

} // namespace hb
