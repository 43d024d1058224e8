// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hb {

// The two ways the process ends. Tests substitute a recorder.
class ProcessEnd {
public:
    virtual ~ProcessEnd() = default;
    virtual void exit(int status) = 0;
    // Restores the signal's default disposition and sends it to this process.
    virtual void dieOf(int signal) = 0;
};

class RealProcessEnd final : public ProcessEnd {
public:
    void exit(int status) override;
    void dieOf(int signal) override;
};

} // namespace hb
