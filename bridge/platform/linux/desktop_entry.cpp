// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop_entry.h"

#include <fstream>
#include <sstream>

namespace hb {

namespace {
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> listOf(const std::string& value) {
    std::vector<std::string> out;
    std::string item;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
            item += ';';
            ++i;
        } else if (value[i] == ';') {
            if (!item.empty()) out.push_back(unescapeDesktopValue(item));
            item.clear();
        } else {
            item += value[i];
        }
    }
    if (!item.empty()) out.push_back(unescapeDesktopValue(item));
    return out;
}

// Splits Exec into arguments: blanks separate them; a double-quoted stretch keeps blanks,
// and inside it a backslash escapes " ` $ and itself.
std::optional<std::vector<std::string>> splitArguments(const std::string& exec) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (c == '"') {
            inArgument = true;
            for (++i;; ++i) {
                if (i >= exec.size()) return std::nullopt; // unterminated quote
                char q = exec[i];
                if (q == '"') break;
                if (q == '\\' && i + 1 < exec.size() && std::string("\"`$\\").find(exec[i + 1]) != std::string::npos)
                    q = exec[++i];
                current += q;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument) args.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) args.push_back(current);
    return args;
}
} // namespace

std::string unescapeDesktopValue(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += value[i]; break; // not ours: left for the Exec quoting rules
        }
    }
    return out;
}

std::optional<DesktopEntry> DesktopEntry::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool inGroup = false, found = false;
    DesktopEntry e;
    while (std::getline(in, line)) {
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        if (t[0] == '[') {
            inGroup = t == "[Desktop Entry]";
            found = found || inGroup;
            continue;
        }
        if (!inGroup) continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trimmed(t.substr(0, eq));
        std::string value = trimmed(t.substr(eq + 1));
        if (key == "Type") e.type = value;
        else if (key == "Name") e.name = unescapeDesktopValue(value);
        else if (key == "Exec") e.exec = unescapeDesktopValue(value);
        else if (key == "TryExec") e.tryExec = unescapeDesktopValue(value);
        else if (key == "Icon") e.icon = unescapeDesktopValue(value);
        else if (key == "Path") e.workingDirectory = unescapeDesktopValue(value);
        else if (key == "StartupWMClass") e.startupWMClass = unescapeDesktopValue(value);
        else if (key == "MimeType") e.mimeTypes = listOf(value);
        else if (key == "NoDisplay") e.noDisplay = value == "true";
        else if (key == "Hidden") e.hidden = value == "true";
        else if (key == "Terminal") e.terminal = value == "true";
    }
    if (!found) return std::nullopt;
    return e;
}

std::optional<DesktopEntry> DesktopEntry::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    auto entry = parse(text.str());
    if (entry) entry->path = path;
    return entry;
}

std::optional<std::vector<std::string>> DesktopEntry::commandLine() const {
    auto split = splitArguments(exec);
    if (!split || split->empty()) return std::nullopt;
    std::vector<std::string> args;
    for (const std::string& arg : *split) {
        if (arg == "%i") {
            if (!icon.empty()) {
                args.push_back("--icon");
                args.push_back(icon);
            }
            continue;
        }
        std::string out;
        for (size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] != '%' || i + 1 >= arg.size()) {
                out += arg[i];
                continue;
            }
            switch (arg[++i]) {
            case '%': out += '%'; break;
            case 'c': out += name; break;
            case 'k': out += path; break;
            default: break; // file codes inside a word, deprecated and unknown codes: nothing
            }
        }
        // A code that stood alone and expanded to nothing (the files or URLs we do not
        // pass, deprecated codes) takes its argument with it.
        bool alone = arg.size() == 2 && arg[0] == '%' && arg[1] != '%';
        if (alone && out.empty()) continue;
        args.push_back(out);
    }
    if (args.empty() || args[0].empty()) return std::nullopt;
    return args;
}

bool DesktopEntry::startsPlainly() const {
    auto split = splitArguments(exec);
    if (!split || split->empty()) return false;
    for (size_t i = 1; i < split->size(); ++i) {
        const std::string& arg = (*split)[i];
        if (arg.size() != 2 || arg[0] != '%' || arg[1] == '%') return false;
    }
    return true;
}

std::string DesktopEntry::programName() const {
    auto args = commandLine();
    if (!args) return "";
    const std::string& program = (*args)[0];
    return program.substr(program.find_last_of('/') + 1);
}

} // namespace hb
