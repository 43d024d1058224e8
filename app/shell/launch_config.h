// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/process.h"

#include <optional>
#include <string>

namespace halvek {

// The launch configuration, read once per run from the bundle's config.json.
struct Config {
    std::string root;  // folder of the server; the script is root + "/mac/server.js"
    std::string node;  // the Node.js executable to try first
    bool standalone = false;  // a finished bundle with its own server and Node.js
    bool operator==(const Config&) const = default;
};

// Where this installation lies. A bundle (the macOS layout) holds Contents/MacOS (Halvek,
// hostbridge, node), Contents/Resources (config.json, server/) and Contents/Info.json; an
// installed package (`flat`, /usr/lib/halvek) keeps them side by side: halvek, hostbridge,
// node, config.json, info.json and server/.
struct Installation {
    std::string bundle;    // the bundle folder, or the installation's folder when flat
    std::string dataHome;  // the user's data folder ($XDG_DATA_HOME or ~/.local/share)
    bool flat = false;

    std::string configFile() const { return place("Contents/Resources/config.json", "config.json"); }
    std::string infoFile() const { return place("Contents/Info.json", "info.json"); }
    std::string bundledNode() const { return place("Contents/MacOS/node", "node"); }
    std::string helper() const { return place("Contents/MacOS/hostbridge", "hostbridge"); }
    std::string bundledRoot() const { return place("Contents/Resources/server", "server"); }
    std::string data() const { return dataHome + "/Halvek"; }
    // The bundle's version: Info.json's "version" when it is a text.
    std::optional<std::string> version() const;

    // The bundle that holds `executable` (…/Contents/MacOS/Halvek), else the executable's folder.
    static std::string bundleOf(const std::string& executable);
    // The installation around `executable`: its bundle, else its folder laid out flat.
    static Installation of(const std::string& executable, std::string dataHome);

private:
    std::string place(const char* inBundle, const char* inFolder) const {
        return bundle + "/" + (flat ? inFolder : inBundle);
    }
};

// Reads and decodes config.json; nothing when it is missing, unreadable or a key has the
// wrong type. A standalone configuration always points into the bundle.
std::optional<Config> readConfig(const Installation& installation);
// The problem shown when there is no configuration: damaged when the bundle holds its own
// Node.js, else incomplete.
std::string configProblem(const Installation& installation);

bool isExecutableFile(const std::string& path);

// The Node.js to run: the configured one when it is executable; else, outside a standalone
// bundle, whatever the user's login shell finds ($SHELL -lc 'command -v node', falling back
// to /bin/sh). Blocks while the shell runs.
std::optional<std::string> nodePath(const std::optional<Config>& config, const Environment& environment,
                                    ProcessLauncher& processes);

struct LaunchPreparation {
    std::optional<LaunchSpec> spec;  // absent when nothing is to be started
    std::string problem;             // English; set when a check failed
};

// The checks, command line and environment of one server start. `environment` is Halvek's
// own; `key` the control key.
LaunchPreparation prepareLaunch(const std::optional<Config>& config, const Installation& installation,
                                const Environment& environment, const std::string& key,
                                ProcessLauncher& processes);

// Halvek's own environment as a map.
Environment currentEnvironment();

} // namespace halvek
