// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace halvek {

// The desktop's permissions as this application sees them, and its settings pages for
// them. Main thread only.
class PermissionAccess {
public:
    virtual ~PermissionAccess() = default;
    virtual bool accessibilityTrusted() = 0;
    // Asks nothing.
    virtual bool screenCaptureAllowed() = 0;
    // Ask the desktop to offer the grant (it shows its own request where it has one).
    virtual void requestAccessibility() = 0;
    virtual void requestScreenCapture() = 0;
    // Whether the desktop has a settings page per permission ("Privacy_Accessibility",
    // "Privacy_ScreenCapture"), and opening it; false when it has none.
    virtual bool hasSettingsPages() = 0;
    virtual bool openSettingsPage(const std::string& page) = 0;
};

// An X11 session has no per-application grant: every client of the X server may send
// input (XTest) and read the screen, so both are always available and there is no page
// to open.
class X11PermissionAccess : public PermissionAccess {
public:
    bool accessibilityTrusted() override { return true; }
    bool screenCaptureAllowed() override { return true; }
    void requestAccessibility() override {}
    void requestScreenCapture() override {}
    bool hasSettingsPages() override { return false; }
    bool openSettingsPage(const std::string&) override { return false; }
};

}  // namespace halvek
