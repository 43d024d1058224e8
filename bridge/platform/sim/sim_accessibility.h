// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/accessibility.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hb {

// A focus that tests move by hand. Elements are made by name; the same name is the
// same element. Thread-safe: tests edit it while the focus queue reads it.
class SimAccessibility final : public Accessibility {
public:
    struct Element {
        std::optional<AccessibleRole> role; // none: the role cannot be read
        std::optional<Rect> selection;
        std::optional<Rect> frame;
    };

    // Puts the focus on the element `name` (made or replaced with `element`).
    void focus(const std::string& name, Element element);
    // Changes a known element without moving the focus.
    void update(const std::string& name, Element element);
    void clearFocus();

    std::optional<int32_t> frontmost;
    // When set, every query answers nothing, as after a time-out.
    bool silent = false;
    // Takes the focus off the element `name` and puts it on `next` after `queries` more
    // questions for the focus: a focus on its way from one field to another.
    void moveFocusVia(int queries, const std::string& next, Element element);

    std::vector<int32_t> openedProcesses() const;
    int focusQueries() const;

    std::optional<int32_t> frontmostProcess() override;
    void openApplication(int32_t pid) override;
    std::optional<ElementRef> focusedElement() override;
    std::optional<AccessibleRole> role(const ElementRef& element) override;
    std::optional<Rect> selectionBounds(const ElementRef& element) override;
    std::optional<Rect> frame(const ElementRef& element) override;

private:
    std::optional<Element> find(const ElementRef& element);

    mutable std::mutex mutex_;
    std::map<std::string, Element> elements_;
    std::optional<std::string> focused_;
    int unfocusedFor_ = 0; // questions still answered with nothing focused
    std::optional<std::string> arriving_;
    std::vector<int32_t> opened_;
    int queries_ = 0;
};

} // namespace hb
