// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop_entries.h"
#include "platform/linux/icon_theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hb {
namespace {

namespace fs = std::filesystem;

// Every case uses the same entry, so the field codes that draw on it have fixed expansions: %c
// gives the name "Editor", %i gives the pair "--icon accessories-text-editor", and %k gives the
// entry's own path.
TEST(DesktopEntryExec, SplitsQuotesAndExpandsFieldCodes) {
    struct Case {
        const char* exec;
        std::vector<std::string> args; // empty: refused
    };
    // Traced cases: %U and %F expand to no arguments, so "gedit %U" is just "gedit". "%%" becomes
    // one percent sign, and %d %D %n %N %v %m %z drop out. "--x=%u" keeps its text before the
    // code. A quoted "" stays as one empty argument. An unterminated quote, a blank line, or a
    // line that is left with no program once its codes expand is refused.
    for (auto c : std::vector<Case>{
             {"gedit %U", {"gedit"}},
             {"  vlc   --started-from-file %F  ", {"vlc", "--started-from-file"}},
             {R"("/opt/My App/run" --title=%c "a b")", {"/opt/My App/run", "--title=Editor", "a b"}},
             {R"(sh -c "echo \"hi\" \$HOME \\ \`x\`")", {"sh", "-c", R"(echo "hi" $HOME \ `x`)"}},
             {"app %i --file=%k", {"app", "--icon", "accessories-text-editor", "--file=/apps/editor.desktop"}},
             {"app 100%% %d %D %n %N %v %m %z", {"app", "100%"}},
             {"app %c", {"app", "Editor"}},
             {"app --x=%u", {"app", "--x="}},
             {R"(app "")", {"app", ""}},
             {R"(app "unterminated)", {}},
             {"", {}},
             {"   ", {}},
             {"%U", {}},
         }) {
        DesktopEntry e;
        e.name = "Editor";
        e.icon = "accessories-text-editor";
        e.path = "/apps/editor.desktop";
        e.exec = c.exec;
        // The result is an optional argument list, so a refusal is tested as false rather than as
        // an empty vector.
        auto args = e.commandLine();
        if (c.args.empty()) {
            // Streaming the Exec text into each expectation names the failing case, because the
            // loop shares one test.
            EXPECT_FALSE(args) << c.exec;
        } else {
            ASSERT_TRUE(args) << c.exec;
            EXPECT_EQ(*args, c.args) << c.exec;
        }
    }
}

// With no icon set, %i adds no arguments at all rather than a bare "--icon". The program name is
// the last path component of the unquoted first argument, so the space in the folder does not
// split it.
TEST(DesktopEntryExec, ProgramNameAndIconFlagWithoutIcon) {
    DesktopEntry e;
    e.exec = R"("/usr/lib/my app/bin" %i)";
    EXPECT_EQ(e.programName(), "bin");
    EXPECT_EQ(*e.commandLine(), (std::vector<std::string>{"/usr/lib/my app/bin"}));
}

TEST(DesktopEntryFile, ReadsTheDesktopEntryGroupOnly) {
    // "\s" unescapes to a space. MimeType splits on unescaped semicolons: "\;" stays a literal
    // semicolon and the trailing empty item is dropped. Name[de] does not replace Name, and the
    // later [Desktop Action new] group's Exec=other does not override the main group's Exec.
    auto e = DesktopEntry::parse("# comment\n[Desktop Entry]\nType=Application\nName=Files\nName[de]=Dateien\n"
                                 "Exec=nautilus\\s--new-window %U\nMimeType=inode/directory;application/x-a\\;b;\n"
                                 "NoDisplay=true\n[Desktop Action new]\nName=New Window\nExec=other\n");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, "Files");
    EXPECT_EQ(e->exec, "nautilus --new-window %U");
    EXPECT_EQ(e->mimeTypes, (std::vector<std::string>{"inode/directory", "application/x-a;b"}));
    EXPECT_TRUE(e->noDisplay);
    // Text without a [Desktop Entry] group yields no entry at all.
    EXPECT_FALSE(DesktopEntry::parse("[Other]\nName=x\n"));
}

// Each test gets its own temporary tree, which the destructor deletes recursively.
class Folders : public ::testing::Test {
protected:
    Folders() {
        // mkdtemp rewrites the X's in place, so the pattern must be a writable array. The returned
        // pointer points into that array and is copied into dir before the array goes out of
        // scope.
        char pattern[] = "/tmp/hb-entries-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Folders() override { fs::remove_all(dir); }
    void write(const fs::path& file, const std::string& text) {
        // Parent folders are created first, so tests can write nested paths such as
        // org/example/editor.desktop in one call.
        fs::create_directories((dir / file).parent_path());
        std::ofstream(dir / file) << text;
    }
    static std::string app(const std::string& name, const std::string& extra = "") {
        // The smallest shown Application entry, with Exec equal to the name. Keys in extra are
        // appended after Exec.
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name + "\n" + extra;
    }
    Environment env() {
        // "home" is the user's data folder, searched before "a" and then "b". "config" and "etc"
        // are the user's and the system's config folders. The desktop "Test" is what makes
        // etc/test-mimeapps.list count. PATH is fixed so that TryExec=sh resolves and the made-up
        // program does not.
        return Environment({{"XDG_DATA_HOME", (dir / "home").string()},
                            {"XDG_DATA_DIRS", (dir / "a").string() + ":" + (dir / "b").string()},
                            {"XDG_CONFIG_HOME", (dir / "config").string()},
                            {"XDG_CONFIG_DIRS", (dir / "etc").string()},
                            {"XDG_CURRENT_DESKTOP", "Test:Other"},
                            {"PATH", "/usr/bin:/bin"}});
    }
    fs::path dir;
};

TEST_F(Folders, IdsComeFromTheFirstFolderThatHasThem) {
    // An entry in a subfolder gets an id from its relative path with "/" replaced by "-", giving
    // org-example-editor.desktop.
    write("a/applications/org/example/editor.desktop", app("Editor"));
    // The same id in home and in a: the home copy wins because home is searched first.
    write("home/applications/mail.desktop", app("My Mail"));
    write("a/applications/mail.desktop", app("Mail"));
    // Hidden=true in the deciding folder removes the id, even though b has a visible copy.
    write("home/applications/removed.desktop", app("Removed", "Hidden=true\n"));
    write("b/applications/removed.desktop", app("Was here"));
    // A Type=Link entry is not an application and is not kept.
    write("b/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Web\nURL=https://example.org\n");
    // TryExec names a program that is not on PATH, so the entry is dropped. The next entry's
    // TryExec=sh is found in /bin or /usr/bin.
    write("b/applications/uninstalled.desktop", app("Uninstalled", "TryExec=halvek-no-such-program\n"));
    write("b/applications/installed.desktop", app("Installed", "TryExec=sh\n"));
    DesktopEntries entries(env());
    ASSERT_TRUE(entries.find("org-example-editor.desktop"));
    EXPECT_EQ(entries.find("org-example-editor.desktop")->path, (dir / "a/applications/org/example/editor.desktop").string());
    EXPECT_EQ(entries.find("mail.desktop")->name, "My Mail");
    EXPECT_FALSE(entries.find("removed.desktop")); // hidden in the folder that decides
    EXPECT_FALSE(entries.find("link.desktop"));
    EXPECT_FALSE(entries.find("uninstalled.desktop"));
    EXPECT_TRUE(entries.find("installed.desktop"));
    // Only editor, mail and installed survive the rules above.
    EXPECT_EQ(entries.all().size(), 3u);

    // Folders are read when the object is built and on refresh(), so a file written later stays
    // unseen until refresh() is called.
    write("b/applications/late.desktop", app("Late"));
    EXPECT_FALSE(entries.find("late.desktop"));
    entries.refresh();
    EXPECT_TRUE(entries.find("late.desktop"));
}

TEST_F(Folders, FileManagerIsTheFolderHandler) {
    write("a/applications/files.desktop", app("Files", "MimeType=inode/directory;\n"));
    write("a/applications/browser.desktop", app("Browser", "MimeType=text/html;inode/directory;\n"));
    write("a/applications/other.desktop", app("Other"));
    DesktopEntries byMime(env());
    // With no mimeapps lists, the handlers of inode/directory are ordered by id, and
    // "browser.desktop" sorts before "files.desktop".
    EXPECT_EQ(byMime.fileManager()->id, "browser.desktop"); // first by id order among handlers

    // A default that names an unknown id (missing.desktop) is skipped, and the next listed id is
    // used.
    write("etc/mimeapps.list", "[Default Applications]\ninode/directory=missing.desktop;files.desktop;\n");
    EXPECT_EQ(DesktopEntries(env()).fileManager()->id, "files.desktop");
    // A desktop's own list comes before the general one, the user's before the system's.
    write("etc/test-mimeapps.list", "[Default Applications]\ninode/directory=other.desktop\n");
    // The desktop-specific list in the same folder is consulted before the plain mimeapps.list.
    EXPECT_EQ(DesktopEntries(env()).fileManager()->id, "other.desktop");
    // The user's config list outranks both system lists. Within it, [Default Applications] decides
    // over [Added Associations].
    write("config/mimeapps.list", "[Added Associations]\ninode/directory=files.desktop\n"
                                  "[Default Applications]\ninode/directory=browser.desktop\n");
    EXPECT_EQ(DesktopEntries(env()).fileManager()->id, "browser.desktop");

    fs::remove_all(dir / "a");
    fs::remove_all(dir / "etc");
    fs::remove_all(dir / "config");
    // With no entries and no lists left, there is no file manager.
    EXPECT_FALSE(DesktopEntries(env()).fileManager());
}

TEST_F(Folders, AProgramIsNamedByItsOwnEntryNotByItsSettingsOrHiddenOnes) {
    // Its settings entry comes first by id and claims its window class too.
    write("a/applications/org.example.aeditor-settings.desktop",
          "[Desktop Entry]\nType=Application\nName=Text Editor Settings\nExec=aeditor --preferences\n"
          "StartupWMClass=Aeditor\n");
    // All three entries claim StartupWMClass=Aeditor. The settings entry sorts first by id and the
    // helper is NoDisplay, yet the expected match is the plain "Aeditor" entry.
    write("a/applications/org.example.aeditor-helper.desktop",
          "[Desktop Entry]\nType=Application\nName=Helper\nExec=aeditor %U\nNoDisplay=true\nStartupWMClass=Aeditor\n");
    write("a/applications/org.example.aeditor.desktop",
          "[Desktop Entry]\nType=Application\nName=Aeditor\nExec=aeditor %F\nStartupWMClass=Aeditor\n");
    DesktopEntries entries(env());
    // forWindowClass takes several candidate class strings, here the same name in two cases.
    ASSERT_TRUE(entries.forWindowClass({"Aeditor", "aeditor"}));
    EXPECT_EQ(entries.forWindowClass({"Aeditor", "aeditor"})->name, "Aeditor");
    std::vector<DesktopEntry> byProgram;
    for (const DesktopEntry& e : entries.all())
        if (e.programName() == "aeditor") byProgram.push_back(e);
    ASSERT_EQ(byProgram.size(), 3u);
    // best() applies the same preference to a plain list and returns nothing for an empty one.
    EXPECT_EQ(DesktopEntries::best(byProgram)->name, "Aeditor");
    EXPECT_FALSE(DesktopEntries::best({}));
}

TEST_F(Folders, TheApplicationsToStartAreTheShownOnesByName) {
    // Entries from both data folders are merged. The NoDisplay one is left out, and the rest are
    // ordered by display name.
    write("a/applications/zed.desktop", app("zed"));
    write("a/applications/alpha.desktop", app("Alpha"));
    write("a/applications/hidden.desktop", app("Hidden", "NoDisplay=true\n"));
    write("b/applications/beta.desktop", app("beta"));
    std::vector<std::string> names;
    for (const InstalledApplication& a : DesktopEntries(env()).listed()) names.push_back(a.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "zed"}));
    // Each listed application carries the full path of its desktop file.
    EXPECT_EQ(DesktopEntries(env()).listed()[0].path, (dir / "a/applications/alpha.desktop").string());
}

TEST_F(Folders, FavouritesBecomeDockItems) {
    write("a/applications/my editor.desktop", app("Editor"));
    DesktopEntries entries(env());
    // Ids with no entry, such as gone.desktop, are dropped, so the result holds one item.
    auto items = entries.dockItems({"gone.desktop", "my editor.desktop"});
    ASSERT_EQ(items.size(), 1u);
    auto& tile = items[0]["tile-data"];
    EXPECT_EQ(tile["bundle-identifier"], "my editor.desktop");
    EXPECT_EQ(tile["file-label"], "Editor");
    std::string url = tile["file-data"]["_CFURLString"];
    EXPECT_EQ(url, "file://" + (dir / "a/applications").string() + "/my%20editor.desktop");
}

TEST_F(Folders, IconsPreferScalableThenTheNearestLargerSize) {
    const char* svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                      "<rect width='10' height='10' fill='#f00'/></svg>";
    write("a/icons/hicolor/48x48/apps/one.png", "png");
    write("a/icons/hicolor/128x128/apps/one.png", "png");
    write("a/icons/hicolor/256x256/apps/one.png", "png");
    write("a/icons/hicolor/16x16/apps/small.png", "png");
    write("a/icons/hicolor/32x32/apps/small.png", "png");
    write("a/icons/hicolor/scalable/apps/vector.svg", svg);
    write("a/icons/hicolor/256x256/apps/vector.png", "png");
    write("a/icons/Fancy/apps/64/one.svg", svg); // context before size
    write("b/pixmaps/legacy.xpm", "xpm");
    std::vector<std::string> dirs = {(dir / "a").string(), (dir / "b").string()};
    // No theme names are given, yet the hicolor folders are still searched.
    IconTheme plain(dirs, {});
    auto at = [&](const std::string& p) { return (dir / p).string(); };
    // For 96, the nearest size at or above wins, which is 128 over 48 and 256.
    EXPECT_EQ(plain.find("one", 96), at("a/icons/hicolor/128x128/apps/one.png"));
    // No size reaches 300, so the largest, 256, is used.
    EXPECT_EQ(plain.find("one", 300), at("a/icons/hicolor/256x256/apps/one.png"));
    // Both sizes are below 96, so the larger, 32, is used.
    EXPECT_EQ(plain.find("small", 96), at("a/icons/hicolor/32x32/apps/small.png"));
    // The scalable SVG is chosen over the 256 PNG of the same name.
    EXPECT_EQ(plain.find("vector", 96), at("a/icons/hicolor/scalable/apps/vector.svg"));
    // Names found in no theme fall back to the pixmaps folder of a later data folder.
    EXPECT_EQ(plain.find("legacy", 96), at("b/pixmaps/legacy.xpm"));
    // An absolute path to an existing file is returned unchanged.
    EXPECT_EQ(plain.find(at("a/icons/hicolor/48x48/apps/one.png"), 96), at("a/icons/hicolor/48x48/apps/one.png"));
    EXPECT_FALSE(plain.find("missing", 96));
    // A relative name containing ".." is refused rather than resolved.
    EXPECT_FALSE(plain.find("../one", 96));
    // A named theme is searched before hicolor, and its apps/64 layout (context before size) is
    // recognised.
    EXPECT_EQ(IconTheme(dirs, {"Fancy"}).find("one", 96), at("a/icons/Fancy/apps/64/one.svg"));

    // Drawn at the asked size, with its colour; a broken picture draws nothing.
    auto red = IconTheme::render(at("a/icons/hicolor/scalable/apps/vector.svg"), 64);
    // The render returns an image whose width is the asked size and whose buffer holds 4 bytes per
    // pixel.
    ASSERT_TRUE(red);
    EXPECT_EQ(red->width, 64);
    EXPECT_EQ(red->rgba.size(), 64u * 64 * 4);
    // The pixel at row 32, column 32 starts at byte 4 * (32 * 64 + 32). It must be opaque red,
    // matching the rect fill.
    EXPECT_EQ((std::vector<uint8_t>(red->rgba.begin() + 4 * (32 * 64 + 32), red->rgba.begin() + 4 * (32 * 64 + 33))),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    // This "png" file holds only three bytes of text, so there is nothing to decode and no image.
    EXPECT_FALSE(IconTheme::render(at("a/icons/hicolor/48x48/apps/one.png"), 64));
}

} // namespace
} // namespace hb
