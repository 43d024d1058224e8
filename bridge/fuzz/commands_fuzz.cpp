// SPDX-License-Identifier: GPL-3.0-or-later
// Command lines, as hostbridge reads them, through the reader and the dispatcher on
// the sim desktop. Whatever comes in, what goes out is whole frames, and every
// message is a JSON object with a string "t".
#include "platform/desktop.h"
#include "platform/environment.h"
#include "runtime/command_reader.h"
#include "runtime/host_bridge.h"
#include "runtime/manual_loop.h"
#include "runtime/process_end.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

struct NoEnd final : hb::ProcessEnd {
    void exit(int) override {}
    void dieOf(int) override {}
};

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "commands_fuzz: %s\n", why);
    std::abort();
}

std::string readAll(int fd) {
    std::string out;
    char buffer[65536];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    return out;
}

void checkFrames(const std::string& out) {
    size_t at = 0;
    while (at < out.size()) {
        if (out.size() - at < 5) fail("a frame header was cut");
        char type = out[at];
        if (type != 'M' && type != 'V' && type != 'J' && type != 'A') fail("a frame of unknown type");
        auto b = reinterpret_cast<const unsigned char*>(out.data() + at + 1);
        size_t length = (size_t(b[0]) << 24) | (size_t(b[1]) << 16) | (size_t(b[2]) << 8) | size_t(b[3]);
        if (out.size() - at - 5 < length) fail("a frame was cut");
        if (type == 'M') {
            auto message = nlohmann::json::parse(out.begin() + long(at + 5), out.begin() + long(at + 5 + length), nullptr,
                                                 false);
            if (!message.is_object()) fail("a message that is no JSON object");
            auto t = message.find("t");
            if (t == message.end() || !t->is_string()) fail("a message without a string \"t\"");
        }
        at += 5 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int out = memfd_create("frames", MFD_CLOEXEC);
    if (out < 0) fail("no memfd");
    {
        hb::ManualLoop loop;
        NoEnd end;
        hb::Environment env({{"HOSTBRIDGE_BACKEND", "sim"}, {"HELPER_NO_PROMPT", "1"}});
        std::string whyNot;
        hb::HostBridge bridge(loop.runtime(), env, hb::makeSimDesktop(loop.runtime(), env, whyNot), end, -1, out);
        std::string partial;
        std::vector<nlohmann::json> commands;
        hb::CommandReader::split(reinterpret_cast<const char*>(data), size, partial, commands);
        for (const auto& command : commands) {
            bridge.commands().handle(command);
            loop.runReady();
        }
        // Let delayed steps (relists, typing turns, a first picture) run, briefly.
        loop.advance(0.5);
        bridge.commands().handle(nlohmann::json{{"t", "stream"}});
        loop.advance(0.1);
    }
    checkFrames(readAll(out));
    close(out);
    return 0;
}
