// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/sway_ipc.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace hb {

namespace {

// The i3 IPC magic string that opens every message and reply, followed by the message types used
// here.
constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr uint32_t runCommand = 0;
constexpr uint32_t getWorkspaces = 1;
constexpr uint32_t getOutputs = 3;
constexpr uint32_t getTree = 4;
// This limit applies to each wait for reply bytes, not to the whole reply.
constexpr int timeoutMs = 3000;

// Loops over partial sends. MSG_NOSIGNAL makes a closed peer return an error here instead of
// raising SIGPIPE.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool readAll(int fd, char* data, size_t size) {
    while (size > 0) {
        pollfd p{fd, POLLIN, 0};
        // A timeout, a poll error, or end of stream before `size` bytes fails the whole read.
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        ssize_t n = read(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

std::optional<std::string> SwayIpc::ask(uint32_t type, const std::string& payload) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit with its terminating null. For example, a 108-byte sun_path holds at most
    // 107 characters.
    if (socket_.empty() || socket_.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, socket_.c_str(), socket_.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // Header: the magic, then length and type in the host's byte order.
        char header[14];
        uint32_t length = uint32_t(payload.size());
        std::memcpy(header, magic, 6);
        std::memcpy(header + 6, &length, 4);
        std::memcpy(header + 10, &type, 4);
        char answer[14];
        if (sendAll(fd, header, sizeof header) && sendAll(fd, payload.data(), payload.size()) &&
            readAll(fd, answer, sizeof answer) && std::memcmp(answer, magic, 6) == 0) {
            uint32_t size = 0;
            std::memcpy(&size, answer + 6, 4);
            std::string body(size, '\0');
            // A declared body of 64 MiB or more gives no reply.
            if (size < (64u << 20) && readAll(fd, body.data(), size)) reply = std::move(body);
        }
    }
    // Reached on every path once the socket exists, so the descriptor is always closed.
    close(fd);
    return reply;
}

std::optional<std::string> SwayIpc::command(const std::string& commands) { return ask(runCommand, commands); }

std::optional<std::string> SwayIpc::outputs() { return ask(getOutputs, ""); }

std::optional<std::string> SwayIpc::workspaces() { return ask(getWorkspaces, ""); }

std::vector<int64_t> SwayIpc::windowsOf(const std::string& appId) {
    std::vector<int64_t> ids;
    auto reply = ask(getTree, "");
    if (!reply) return ids;
    // Parsing does not throw. Malformed text yields a discarded value that is not an object, so no
    // ids are found.
    auto tree = nlohmann::json::parse(*reply, nullptr, false);
    // A depth-first walk with an explicit stack that covers both tiled and floating children.
    std::vector<const nlohmann::json*> pending{&tree};
    while (!pending.empty()) {
        const nlohmann::json* node = pending.back();
        pending.pop_back();
        if (!node->is_object()) continue;
        auto id = node->find("app_id");
        // A match needs a string app_id equal to `appId` and an integer id.
        if (id != node->end() && id->is_string() && *id == appId && node->contains("id") && (*node)["id"].is_number_integer())
            ids.push_back((*node)["id"].get<int64_t>());
        for (const char* children : {"nodes", "floating_nodes"}) {
            auto list = node->find(children);
            if (list != node->end() && list->is_array())
                for (auto& child : *list) pending.push_back(&child);
        }
    }
    return ids;
}

} // namespace hb
