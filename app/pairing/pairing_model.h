// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/observable.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

// What the settings window shows about pairing: the supervised server state copied in by
// the application object, and the link code kept by Pairing. Main thread only.
//
// Observers (see Observable) are told before each field is assigned. Times are seconds on
// the Scheduler's clock; `codeUntil` is -infinity ("the distant past") when there is no code.
// "http://" + the first address not beginning with "100." (else the first) + "/Ostrane.apk";
// nothing without addresses.
std::optional<std::string> androidLink(const std::vector<std::string>& addresses);

class PairingModel : public Observable {
public:
    // `fallbackPort`: the control port (from "PORT", else "8765"), used by port() when no
    // address names one.
    explicit PairingModel(std::string fallbackPort = "8765");
    // The port the server reports it listens on replaces the one worked out from "PORT".
    void setFallbackPort(const std::string& port) { fallbackPort_ = port; }

    static constexpr double distantPast = -std::numeric_limits<double>::infinity();

    const std::string& macName() const { return macName_; }
    bool running() const { return running_; }
    const std::string& problem() const { return problem_; }
    const std::string& pin() const { return pin_; }
    const std::vector<std::string>& addresses() const { return addresses_; }
    const std::vector<std::string>& tablets() const { return tablets_; }
    // The device page's addresses the server printed ("http://192.168.1.5:8765/").
    const std::vector<std::string>& pages() const { return pages_; }
    // The device page at the rendezvous while the computer is online there (https); else empty.
    const std::string& remotePage() const { return remotePage_; }
    const std::string& code() const { return code_; }
    double codeUntil() const { return codeUntil_; }
    const std::string& codeError() const { return codeError_; }
    const std::string& linked() const { return linked_; }

    void setMacName(const std::string& v);
    void setRunning(bool v);
    void setProblem(const std::string& v);
    void setPin(const std::string& v);
    void setAddresses(const std::vector<std::string>& v);
    void setTablets(const std::vector<std::string>& v);
    void setPages(const std::vector<std::string>& v);
    void setRemotePage(const std::string& v);
    void setCode(const std::string& v);
    void setCodeUntil(double v);
    void setCodeError(const std::string& v);
    void setLinked(const std::string& v);

    // Derived on every read.
    // The port of the first address (its last ":"-separated piece), else the fallback port.
    std::string port() const;
    // "OSTRANE:" + code + "/" + each address, those beginning with "100." last.
    std::string qrText() const;
    // androidLink of the addresses.
    std::optional<std::string> apkLink() const { return androidLink(addresses_); }
    // The device page a browser opens: the rendezvous's while the computer is online there
    // (a secure page, also for devices on the same Wi-Fi, whose media still flows directly);
    // else the first page not on a "100." address (else the first); nothing when there is none.
    std::optional<std::string> browserPage() const;
    // The page with the link code in its fragment, which never reaches a server log; the
    // page links with it at once. Nothing without a page or a code.
    std::optional<std::string> browserLink() const;

private:
    std::string fallbackPort_;
    std::string macName_;
    bool running_ = false;
    std::string problem_;
    std::string pin_;
    std::vector<std::string> addresses_;
    std::vector<std::string> tablets_;
    std::vector<std::string> pages_;
    std::string remotePage_;
    std::string code_;
    double codeUntil_ = distantPast;
    std::string codeError_;
    std::string linked_;
};

} // namespace halvek
