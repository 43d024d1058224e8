// SPDX-License-Identifier: GPL-3.0-or-later
// The server's output as the application reads it, cut into chunks anywhere: the
// texts it takes from the lines are whole UTF-8 on one line, and nothing crashes.
#include "fakes.h"
#include "shell/app.h"
#include "temp_folder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace halvek;
using namespace halvek::test;

namespace {

bool wholeUtf8OneLine(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') return false;
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

struct Checkout {
    TempFolder dir;
    Checkout() {
        dir.write("src/mac/server.js", "");
        dir.write("bin/node", "", true);
        dir.write("Halvek.app/Contents/Resources/config.json",
                  R"({"root":")" + (dir / "src") + R"(","node":")" + (dir / "bin/node") + "\"}");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Checkout checkout;
    const TempFolder& dir = checkout.dir;
    ManualScheduler clock;
    FakeProcesses processes;
    FakeHttp http;
    MemoryPreferences preferences;
    FakeNotifications notifications;
    FakeLoginItem loginItem;
    FakeWorkspace workspace;
    FakeShell shell;
    std::vector<std::optional<Pane>> shown;
    std::vector<std::vector<std::string>> handedOver;
    AppServices services{clock, processes, http, preferences, notifications, loginItem, workspace, shell};
    AppPlaces places{Installation{dir / "Halvek.app", dir / "share"}, dir / "Halvek.app/Contents/MacOS/Halvek",
                     dir / "state/Ostrane.log", Environment{{"HOME", dir.path()}}};
    App app(services, places, [&shown, &handedOver](SettingsWindowParts) {
        return std::make_unique<FakeWindow>(shown, handedOver);
    });
    app.launch(true);
    if (processes.launched.empty()) std::abort();

    // The first byte chooses where the pipe cuts the rest.
    size_t cut = size ? 1 + data[0] % 16 : 1;
    std::string output(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
    for (size_t at = 0; at < output.size(); at += cut) processes.last().print(output.substr(at, cut));
    processes.last().print("\n");
    clock.advance(5);

    bool fine = wholeUtf8OneLine(app.problem()) && wholeUtf8OneLine(app.pin());
    for (const auto& text : app.addresses()) fine = fine && wholeUtf8OneLine(text);
    for (const auto& text : app.tablets()) fine = fine && wholeUtf8OneLine(text);
    if (!fine) std::abort();
    return 0;
}
