// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <functional>

namespace halvek::test {

// A QApplication for one test (the offscreen platform comes from the test environment),
// and a way to run its event loop until something happened.
struct QtTestApp {
    int argc = 1;
    char name[7] = "halvek";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};

    // Runs events until `done` holds or `seconds` pass; gives `done()` at the end.
    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < seconds * 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

} // namespace halvek::test
