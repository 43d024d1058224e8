// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_accessibility.h"

#include <utility>

namespace hb {

namespace {
class SimElement final : public AccessibleElement {
public:
    explicit SimElement(std::string name) : name(std::move(name)) {}
    bool same(const AccessibleElement& other) const override {
        auto* o = dynamic_cast<const SimElement*>(&other);
        return o && o->name == name;
    }
    std::string name;
};
} // namespace

void SimAccessibility::focus(const std::string& name, Element element) {
    std::lock_guard lock(mutex_);
    elements_[name] = element;
    focused_ = name;
    arriving_.reset();
}

void SimAccessibility::update(const std::string& name, Element element) {
    std::lock_guard lock(mutex_);
    elements_[name] = element;
}

void SimAccessibility::clearFocus() {
    std::lock_guard lock(mutex_);
    focused_.reset();
    arriving_.reset();
}

std::vector<int32_t> SimAccessibility::openedProcesses() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

int SimAccessibility::focusQueries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

std::optional<int32_t> SimAccessibility::frontmostProcess() {
    std::lock_guard lock(mutex_);
    return frontmost;
}

void SimAccessibility::openApplication(int32_t pid) {
    std::lock_guard lock(mutex_);
    opened_.push_back(pid);
}

void SimAccessibility::moveFocusVia(int queries, const std::string& next, Element element) {
    std::lock_guard lock(mutex_);
    elements_[next] = element;
    focused_.reset();
    unfocusedFor_ = queries;
    arriving_ = next;
}

std::optional<ElementRef> SimAccessibility::focusedElement() {
    std::lock_guard lock(mutex_);
    ++queries_;
    if (silent) return std::nullopt;
    if (arriving_ && unfocusedFor_-- <= 0) focused_ = std::exchange(arriving_, std::nullopt);
    if (!focused_) return ElementRef{};
    return std::make_shared<SimElement>(*focused_);
}

std::optional<SimAccessibility::Element> SimAccessibility::find(const ElementRef& element) {
    std::lock_guard lock(mutex_);
    auto* sim = dynamic_cast<const SimElement*>(element.get());
    if (silent || !sim) return std::nullopt;
    auto it = elements_.find(sim->name);
    if (it == elements_.end()) return std::nullopt;
    return it->second;
}

std::optional<AccessibleRole> SimAccessibility::role(const ElementRef& element) {
    auto e = find(element);
    return e ? e->role : std::nullopt;
}

std::optional<Rect> SimAccessibility::selectionBounds(const ElementRef& element) {
    auto e = find(element);
    return e ? e->selection : std::nullopt;
}

std::optional<Rect> SimAccessibility::frame(const ElementRef& element) {
    auto e = find(element);
    return e ? e->frame : std::nullopt;
}

} // namespace hb
