// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/xdg_login_item.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace halvek {

namespace fs = std::filesystem;

XdgLoginItem::XdgLoginItem(std::string executable, std::string configHome)
    : executable_(std::move(executable)), configHome_(std::move(configHome)) {}

std::string XdgLoginItem::entryPath() const { return configHome_ + "/autostart/halvek.desktop"; }

std::optional<std::string> XdgLoginItem::execLine(const std::string& executable) {
    // Inside double quotes the command line reserves " ` $ \; the value itself then escapes
    // every backslash once more, and "%" would start a field code.
    std::string quoted = "\"";
    for (unsigned char c : executable) {
        if (c < 0x20 || c == 0x7f) return std::nullopt;
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += "\\\\";  // the command line's backslash, itself escaped in the value
            quoted += c == '\\' ? std::string("\\\\") : std::string(1, char(c));
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted += char(c);
        }
    }
    return quoted + "\" --login";
}

bool XdgLoginItem::enabled() const {
    std::ifstream in(entryPath());
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

bool XdgLoginItem::setEnabled(bool on, std::string& error) {
    std::error_code ec;
    if (!on) {
        if (!fs::remove(entryPath(), ec) && ec) {
            error = ec.message();
            return false;
        }
        return true;
    }
    auto exec = execLine(executable_);
    if (!exec) {
        error = "The path of Halvek cannot be written into an autostart entry.";
        return false;
    }
    fs::create_directories(fs::path(entryPath()).parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    std::string temporary = entryPath() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "[Desktop Entry]\nType=Application\nName=Halvek\nComment=Use this computer from phones and tablets\n"
            << "Exec=" << *exec << "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
        out.flush();
        if (!out) {
            error = std::strerror(errno);
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, entryPath(), ec);
    if (ec) {
        error = ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace halvek
