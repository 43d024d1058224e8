// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/entry_launch.h"

#include <gio/gio.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <thread>
#include <sys/wait.h>

extern char** environ;

namespace hb {

std::optional<pid_t> launchDesktopEntry(const DesktopEntry& entry, const DesktopEntries& entries) {
    auto argv = entry.commandLine();
    if (argv && entry.terminal) {
        if (auto terminal = entries.findProgram("x-terminal-emulator")) {
            argv->insert(argv->begin(), {*terminal, "-e"});
        } else {
            argv.reset();
        }
    }
    if (!argv) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!entry.workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, entry.workingDirectory.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    std::vector<char*> args;
    for (auto& a : *argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (std::getenv("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: could not start %s: %s\n", args[0], std::strerror(rc));
        return std::nullopt;
    }
    return pid;
}

std::optional<LaunchedEntry> launchAndCollect(const std::string& path, const DesktopEntries& entries, Queue& main,
                                              std::function<void(pid_t)> ended) {
    auto entry = DesktopEntry::load(path);
    auto pid = entry ? launchDesktopEntry(*entry, entries) : std::nullopt;
    if (!pid) return std::nullopt;
    std::thread([&main, pid = *pid, ended = std::move(ended)] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (ended) main.async([ended, pid] { ended(pid); });
    }).detach();
    auto known = entries.atPath(path);
    return LaunchedEntry{*pid, known ? known->id : entry->id};
}

std::vector<std::string> settingStrings(const char* schemaId, const char* key, bool list) {
    std::vector<std::string> out;
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return out;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema) return out;
    bool has = g_settings_schema_has_key(schema, key);
    g_settings_schema_unref(schema);
    if (!has) return out;
    // A private main context keeps the settings' change watching off the default one
    // that the focus queue turns.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GSettings* settings = g_settings_new(schemaId);
    if (list) {
        gchar** values = g_settings_get_strv(settings, key);
        for (gchar** v = values; v && *v; ++v) out.emplace_back(*v);
        g_strfreev(values);
    } else {
        gchar* value = g_settings_get_string(settings, key);
        if (value && *value) out.emplace_back(value);
        g_free(value);
    }
    g_object_unref(settings);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return out;
}

bool isInterpreter(const std::string& program) {
    static const char* names[] = {"sh", "bash", "dash", "env", "python", "python3", "perl", "ruby",
                                  "node", "java", "flatpak", "snap", "gjs", "mono", "wine"};
    for (const char* n : names)
        if (program == n) return true;
    return program.rfind("python3.", 0) == 0;
}

std::optional<DesktopEntry> entryOfProcess(const DesktopEntries& entries, pid_t pid) {
    if (pid <= 0) return std::nullopt;
    std::string program = programOf(pid);
    if (program.empty() || isInterpreter(program)) return std::nullopt;
    std::vector<DesktopEntry> found;
    for (const DesktopEntry& e : entries.all())
        if (e.programName() == program) found.push_back(e);
    return DesktopEntries::best(found);
}

std::string programOf(pid_t pid) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    return ec ? "" : exe.filename().string();
}

} // namespace hb
