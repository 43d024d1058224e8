// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/process.h"

#include <QObject>

namespace halvek {

// Child processes through posix_spawn: output and error share one pipe read on the main
// loop, standard input is a pipe we hold, the end is seen through a pidfd. The child gets
// an empty signal mask, default signal actions, and none of our other descriptors.
//
// A handle dropped while its process runs stops reporting but keeps watching, so the
// process is still reaped when it ends; nothing is killed on our side.
class QtProcessLauncher final : public ProcessLauncher {
public:
    QtProcessLauncher();
    ~QtProcessLauncher() override;
    std::shared_ptr<ChildProcess> launch(const LaunchSpec& spec, ProcessCallbacks callbacks,
                                         std::string& error) override;
    std::optional<std::string> runAndRead(const std::string& program,
                                          const std::vector<std::string>& arguments) override;
    bool startDetached(const std::string& program, const std::vector<std::string>& arguments) override;

private:
    QObject watches_;  // parent of the process watches that outlive their handles
};

} // namespace halvek
