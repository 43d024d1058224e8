// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// The [Desktop Entry] group of one .desktop file: what we need to list and start an application.
struct DesktopEntry {
    std::string id;   // desktop file id: the path below applications/, '/' turned into '-'
    std::string path; // the file
    std::string type;
    std::string name;
    std::string exec;
    std::string tryExec;
    std::string icon;
    std::string workingDirectory;
    std::string startupWMClass;
    std::vector<std::string> mimeTypes;
    bool noDisplay = false;
    bool hidden = false;
    bool terminal = false;

    // The [Desktop Entry] group of `text`; nothing when the group is missing.
    static std::optional<DesktopEntry> parse(const std::string& text);
    static std::optional<DesktopEntry> load(const std::string& path);

    // Exec as an argument vector for starting the application without files: quoting
    // resolved, field codes expanded or removed. Nothing when Exec is empty or malformed.
    std::optional<std::vector<std::string>> commandLine() const;
    // The program part of Exec, without its folder ("" when unknown).
    std::string programName() const;
    // Exec starts the program with nothing of its own after it but field codes: the entry
    // of the program itself, not of a mode or settings window it also has.
    bool startsPlainly() const;
};

// A string value with the escapes \s \n \t \r \\ resolved.
std::string unescapeDesktopValue(const std::string& value);

} // namespace hb
