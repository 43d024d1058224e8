// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/frame_writer.h"
#include "runtime/manual_loop.h"
#include "runtime/serial_queue.h"
#include "support/frame_reader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// The write end's buffer is raised to 1 MiB so that single-thread tests can write all their frames
// before reading any; the result of that fcntl is not checked.
struct Pipe {
    int fds[2];
    Pipe() {
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    }
    // Tests that close an end themselves set it to -1 so it is not closed twice.
    ~Pipe() {
        if (fds[0] >= 0) close(fds[0]);
        if (fds[1] >= 0) close(fds[1]);
    }
    // The read end is made non-blocking, so the loop stops at the first read that finds the pipe
    // empty (-1) or closed (0), instead of blocking.
    std::vector<uint8_t> readAvailable() {
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        std::vector<uint8_t> out;
        uint8_t buffer[65536];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
        return out;
    }
};

// The header is the type byte, then the length as four bytes, most significant first: 300 = 0x12C
// gives 0, 0, 1, 44.
TEST(FrameWriter, HeaderIsTypeThenBigEndianLength) {
    struct Case {
        size_t length;
        std::array<uint8_t, 5> bytes;
    };
    const Case cases[] = {
        {0, {'M', 0, 0, 0, 0}},
        {300, {'M', 0, 0, 1, 44}},
        {0x01020304, {'M', 1, 2, 3, 4}},
        {0xFFFFFFFF, {'M', 255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        uint8_t head[5];
        hb::FrameWriter::header('M', c.length, head);
        EXPECT_EQ(std::vector<uint8_t>(head, head + 5), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()))
            << c.length;
    }
}

// Byte count: an empty frame is 5, 300 bytes of sound are 305, and the compact JSON
// {"t":"status","ax":true,"screen":false} is 39 plus a 5-byte header.
TEST(FrameWriter, WritesWholeFramesInEmitOrder) {
    hb::ManualLoop loop;
    Pipe pipe;
    // The failure callback fails the test if any write fails.
    hb::FrameWriter writer(loop.main(), pipe.fds[1], [] { FAIL() << "write failed"; });
    writer.emit('V', {});
    writer.emit('A', hb::Bytes(300, 7));
    writer.emitJSON({{"t", "status"}, {"ax", true}, {"screen", false}});
    // Emitting only queues work on the main queue; runReady performs the writes.
    loop.runReady();
    auto bytes = pipe.readAvailable();
    ASSERT_EQ(bytes.size(), 5u + 305u + 5u + 39u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5), (std::vector<uint8_t>{'V', 0, 0, 0, 0}));
    hbtest::FrameParser parser;
    parser.feed(bytes.data(), bytes.size());
    EXPECT_EQ(parser.next()->type, 'V');
    auto sound = parser.next();
    EXPECT_EQ(sound->payload, hb::Bytes(300, 7));
    auto status = parser.next();
    EXPECT_EQ(status->json(), (nlohmann::json{{"t", "status"}, {"ax", true}, {"screen", false}}));
}

// The string holds bytes that are not valid UTF-8, so the JSON library's serialisation throws; no
// frame is written, and the callback does nothing.
TEST(FrameWriter, JsonThatCannotBeSerialisedIsNotSent) {
    hb::ManualLoop loop;
    Pipe pipe;
    hb::FrameWriter writer(loop.main(), pipe.fds[1], [] {});
    writer.emitJSON({{"t", "clip"}, {"s", std::string("\xff\xfe")}});
    loop.runReady();
    EXPECT_TRUE(pipe.readAvailable().empty());
}

// Four threads send 200 frames each, of 1000, 8000, 15000 and 22000 bytes, which is several MB, so
// a reader thread drains the pipe at the same time. Each payload is filled with its index, which
// lets the parser check that frames are whole and in per-thread order.
TEST(FrameWriter, FramesFromManyThreadsComeOutWhole) {
    hb::SystemClock clock;
    Pipe pipe;
    std::vector<uint8_t> received;
    std::thread reader([&] {
        uint8_t buffer[65536];
        ssize_t n;
        while ((n = read(pipe.fds[0], buffer, sizeof buffer)) > 0) received.insert(received.end(), buffer, buffer + n);
    });
    {
        hb::SerialQueue out("out", clock);
        hb::FrameWriter writer(out, pipe.fds[1], [] {});
        std::vector<std::thread> senders;
        for (int t = 0; t < 4; ++t)
            senders.emplace_back([&, t] {
                for (int i = 0; i < 200; ++i) writer.emit(uint8_t('A' + t), hb::Bytes(1000 + t * 7000, uint8_t(i)));
            });
        for (auto& s : senders) s.join();
        // The empty sync waits until every queued write has run, and the block then destroys the
        // queue and writer before the write end is closed.
        out.sync([] {});
    }
    // Closing the write end makes the reader's read return 0, which ends its loop so it can be
    // joined.
    close(pipe.fds[1]);
    pipe.fds[1] = -1;
    reader.join();
    hbtest::FrameParser parser;
    parser.feed(received.data(), received.size());
    int counts[4] = {};
    while (auto frame = parser.next()) {
        int t = frame->type - 'A';
        ASSERT_GE(t, 0);
        ASSERT_LT(t, 4);
        ASSERT_EQ(frame->payload.size(), size_t(1000 + t * 7000));
        // each thread's frames arrive in its own order
        ASSERT_EQ(frame->payload.front(), uint8_t(counts[t]));
        ASSERT_EQ(frame->payload.back(), uint8_t(counts[t]));
        ++counts[t];
    }
    for (int c : counts) EXPECT_EQ(c, 200);
}

// With the read end closed, writes fail with EPIPE instead of killing the process, because SIGPIPE
// is ignored. Two emits must give one failure report.
TEST(FrameWriter, AFailedWriteIsReportedOnce) {
    std::signal(SIGPIPE, SIG_IGN); // as hostbridge does at start
    hb::ManualLoop loop;
    Pipe pipe;
    close(pipe.fds[0]);
    pipe.fds[0] = -1;
    int failures = 0;
    hb::FrameWriter writer(loop.main(), pipe.fds[1], [&] { ++failures; });
    writer.emit('M', hb::Bytes(10, 'x'));
    writer.emit('M', hb::Bytes(10, 'y'));
    loop.runReady();
    EXPECT_EQ(failures, 1);
}

} // namespace
