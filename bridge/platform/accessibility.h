// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace hb {

// One element of the accessibility tree. Handles are only compared, never looked into,
// by the code that uses them.
class AccessibleElement {
public:
    virtual ~AccessibleElement() = default;
    // True when both handles name the same element of the same application.
    virtual bool same(const AccessibleElement& other) const = 0;
};

using ElementRef = std::shared_ptr<AccessibleElement>;

// What an element is, as far as typing goes.
enum class AccessibleRole {
    secureTextField, // a password field
    textField,
    textArea,
    comboBox,
    searchField,
    other,
};

// The accessibility service: the focused element and what can be read of it.
// Every call is made on the focus queue, never on the main thread, and is bounded by
// the messaging time-out (0.3 s); a call that fails or times out answers nothing.
// Only focusedElement() tells "could not ask" from "nothing has the focus".
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // The process of the frontmost application, if the platform knows one.
    virtual std::optional<int32_t> frontmostProcess() = 0;
    // Asks the application to switch its accessibility on (for toolkits that keep it
    // off until an assistive client asks). Called once per process.
    virtual void openApplication(int32_t pid) = 0;
    // The element holding the keyboard focus; nullptr when nothing holds it; nothing
    // when the answer is not known (a query failed or timed out).
    virtual std::optional<ElementRef> focusedElement() = 0;
    virtual std::optional<AccessibleRole> role(const ElementRef& element) = 0;
    // Global bounds of the selected text range (the caret when nothing is selected).
    virtual std::optional<Rect> selectionBounds(const ElementRef& element) = 0;
    // The element's frame in global points.
    virtual std::optional<Rect> frame(const ElementRef& element) = 0;
};

} // namespace hb
