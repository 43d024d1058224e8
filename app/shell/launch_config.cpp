// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/launch_config.h"
#include "notify/host_words.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// The process environment that currentEnvironment copies.
extern char** environ;

namespace halvek {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const char* damaged = "This copy of Halvek is damaged. Download it again.";
const char* incomplete = "This copy of Halvek is incomplete. Build it again with: npm run app";
const char* moved = "The Halvek folder was moved or deleted. Build the app again with: npm run app";
// The no-Node.js message comes from hostText for HostWord::noNode.
const char* noNode = hostText(HostWord::noNode);

// Returns nothing when the file cannot be opened or read, or does not parse; parsing with
// exceptions off yields a discarded value instead of throwing.
std::optional<json> readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    json j = json::parse(buffer.str(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::string trim(const std::string& s) {
    // Whitespace here is space, tab, CR and LF; an all-whitespace string gives an empty one.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool isFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a missing or inaccessible path give false instead of throwing.
    return fs::is_regular_file(path, ec);
}

} // namespace

std::optional<std::string> Installation::version() const {
    auto info = readJson(infoFile());
    // Nothing when Info.json is missing, unparsable, not an object, or lacks a text "version".
    if (!info || !info->is_object()) return std::nullopt;
    auto it = info->find("version");
    if (it == info->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string Installation::bundleOf(const std::string& executable) {
    fs::path folder = fs::path(executable).parent_path();
    // "/A/Halvek.app/Contents/MacOS/Halvek" gives "/A/Halvek.app"; "/usr/lib/halvek/halvek" gives
    // "/usr/lib/halvek".
    if (folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents")
        return folder.parent_path().parent_path().string();
    return folder.string();
}

Installation Installation::of(const std::string& executable, std::string dataHome) {
    std::string folder = bundleOf(executable);
    // flat is true exactly when bundleOf fell back to the executable's own folder.
    return {folder, std::move(dataHome), folder == fs::path(executable).parent_path().string()};
}

std::optional<Config> readConfig(const Installation& installation) {
    auto j = readJson(installation.configFile());
    if (!j || !j->is_object()) return std::nullopt;
    Config config;
    // root and node may be absent and then stay empty, but a present non-text value rejects the
    // whole file.
    for (auto [key, field] : {std::pair{"root", &config.root}, std::pair{"node", &config.node}}) {
        auto it = j->find(key);
        if (it == j->end()) continue;
        if (!it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
    }
    if (auto it = j->find("standalone"); it != j->end()) {
        if (!it->is_boolean()) return std::nullopt;
        config.standalone = it->get<bool>();
    }
    // A standalone configuration replaces any root and node from the file with the bundled paths.
    if (config.standalone) {
        config.root = installation.bundledRoot();
        config.node = installation.bundledNode();
    }
    return config;
}

std::string configProblem(const Installation& installation) {
    // The choice rests on whether a bundled node is a regular file.
    return isFile(installation.bundledNode()) ? damaged : incomplete;
}

bool isExecutableFile(const std::string& path) {
    return !path.empty() && isFile(path) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> nodePath(const std::optional<Config>& config, const Environment& environment,
                                    ProcessLauncher& processes) {
    // The configured node is used only when it is a regular file this process may execute.
    if (config && isExecutableFile(config->node)) return config->node;
    // A standalone bundle never falls back to the user's shell.
    if (config && config->standalone) return std::nullopt;
    std::string shell = "/bin/sh";
    if (auto it = environment.find("SHELL"); it != environment.end() && isExecutableFile(it->second))
        shell = it->second;
    // A login shell ("-lc") sees the PATH its profile sets; the answer is trimmed because "command
    // -v" ends with a newline.
    auto output = processes.runAndRead(shell, {"-lc", "command -v node"});
    if (!output) return std::nullopt;
    std::string found = trim(*output);
    if (isExecutableFile(found)) return found;
    return std::nullopt;
}

LaunchPreparation prepareLaunch(const std::optional<Config>& config, const Installation& installation,
                                const Environment& environment, const std::string& key,
                                ProcessLauncher& processes) {
    LaunchPreparation result;
    // Without a configuration both spec and problem stay empty.
    if (!config) return result;
    std::string script = config->root + "/mac/server.js";
    if (!isFile(script)) {
        // The message depends on the layout: a standalone bundle is called damaged, a development
        // setup moved.
        result.problem = config->standalone ? damaged : moved;
        return result;
    }
    auto node = nodePath(config, environment, processes);
    if (!node) {
        result.problem = config->standalone ? damaged : noNode;
        return result;
    }
    LaunchSpec spec;
    spec.program = *node;
    spec.arguments = {script};
    spec.workingDirectory = config->root;
    spec.environment = environment;
    std::string nodeFolder = fs::path(*node).parent_path().string();
    // Node's own folder comes first, so processes the server starts that look up node find the
    // same one.
    spec.environment["PATH"] = nodeFolder + ":/usr/bin:/bin:/usr/sbin:/sbin:/opt/homebrew/bin:/usr/local/bin";
    spec.environment["OSTRANE_APP"] = "1";
    spec.environment["OSTRANE_CONTROL"] = key;
    // A development checkout lets the server find its own helper and data folder.
    spec.environment.erase("OSTRANE_HELPER");
    spec.environment.erase("OSTRANE_DATA");
    spec.environment.erase("OSTRANE_VERSION");
    if (config->standalone) {
        spec.environment["OSTRANE_HELPER"] = installation.helper();
        spec.environment["OSTRANE_DATA"] = installation.data();
        if (auto version = installation.version()) spec.environment["OSTRANE_VERSION"] = *version;
    }
    result.spec = std::move(spec);
    return result;
}

Environment currentEnvironment() {
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text = *entry;
        size_t eq = text.find('=');
        // Entries without "=" are skipped; emplace keeps the first value when a name repeats.
        if (eq == std::string::npos) continue;
        environment.emplace(text.substr(0, eq), text.substr(eq + 1));
    }
    return environment;
}

} // namespace halvek
