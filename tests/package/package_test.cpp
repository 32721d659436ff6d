// The game's Debian package, as a player gets it: built by
// packaging/build-deb.sh, checked by lintian, its dependencies read off
// the program and found on this machine, its menu entry, metadata, icons
// and manual page in place, and the game installed into a throwaway root
// started from an empty folder: it shows the power-on display and F1
// plays the sound it installed. A cross build's package (arm64) is for its
// own architecture, and holds the same files and dependencies as the build
// machine's package, made beside it; its game runs under the emulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

struct Output {
    int status = -1;
    std::string text;  // standard output and error together
};

// Runs a command of fixed words (no shell), its output to a file.
Output runCommand(const std::vector<std::string>& argv, const fs::path& outFile,
                  const std::vector<std::string>& env = environmentWithout({})) {
    Child::Options o;
    o.argv = argv;
    o.env = env;
    o.out = outFile;
    o.err = outFile.string() + ".err";
    Child child(o);
    if (!child.waitExit(milliseconds(600000))) return {-1, "timed out"};
    return {child.exitCode(), readFile(o.out) + readFile(o.err)};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

const bool kCrossBuilt = !std::string_view(MORVAINE_TOOLCHAIN_FILE).empty();

// packaging/build-deb.sh into this folder; the package's path, or why not.
// A cross build's package is made with its toolchain, for its architecture.
std::string buildPackage(const fs::path& buildDir, bool cross, const fs::path& out, fs::path& deb) {
    std::vector<std::string> env = environmentWithout({"CMAKE_TOOLCHAIN_FILE", "DEB_HOST_ARCH"});
    if (cross) {
        env.push_back("CMAKE_TOOLCHAIN_FILE=" MORVAINE_TOOLCHAIN_FILE);
        env.push_back("DEB_HOST_ARCH=" MORVAINE_DEB_ARCH);
    }
    const Output built =
        runCommand({"/bin/sh", MORVAINE_SOURCE_DIR "/packaging/build-deb.sh", buildDir.string()}, out, env);
    const std::vector<std::string> made = lines(readFile(out));
    if (built.status != 0 || made.size() != 1)
        return "build-deb.sh: status " + std::to_string(built.status) + ": " + built.text;
    deb = made[0];
    return "";
}

// The package, made once for every test of the run, and unpacked into a
// throwaway root that goes away at the end of the run; in a cross build
// also the build machine's package.
class PackageBuild : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<TempFolder>();
        ASSERT_EQ(buildPackage(MORVAINE_DEB_BUILD_DIR, kCrossBuilt, folder_->path() / "build-deb.out", deb_), "");
        if (kCrossBuilt) {
            ASSERT_EQ(buildPackage(MORVAINE_BUILD_MACHINE_DEB_DIR, false, folder_->path() / "build-deb-native.out",
                                   buildMachineDeb_),
                      "");
        }
        root_ = folder_->path() / "root";
        const Output unpacked =
            runCommand({"/usr/bin/dpkg-deb", "-x", deb_.string(), root_.string()}, folder_->path() / "dpkg-deb.out");
        ASSERT_EQ(unpacked.status, 0) << unpacked.text;
    }
    void TearDown() override { folder_.reset(); }

    static inline fs::path deb_, root_, buildMachineDeb_;

private:
    std::unique_ptr<TempFolder> folder_;
};

fs::path scratch() { return fs::path(MORVAINE_DEB_BUILD_DIR) / "check.out"; }

std::string field(const std::string& name, const fs::path& deb = PackageBuild::deb_) {
    const Output o = runCommand({"/usr/bin/dpkg-deb", "-f", deb.string(), name}, scratch());
    return o.status == 0 && !o.text.empty() ? o.text.substr(0, o.text.find('\n')) : "";
}

// What the package installs, a line an entry: its mode, owner and path
// (not its size or time, which a program of another architecture changes).
std::vector<std::string> contents(const fs::path& deb) {
    const Output o = runCommand({"/usr/bin/dpkg-deb", "--contents", deb.string()}, scratch());
    EXPECT_EQ(o.status, 0) << o.text;
    std::vector<std::string> entries;
    for (const std::string& line : lines(o.text)) {
        std::istringstream in(line);
        std::string mode, owner, size, day, time, path;
        in >> mode >> owner >> size >> day >> time >> path;
        entries.push_back(mode.append(" ").append(owner).append(" ").append(path));
    }
    return entries;
}

TEST(Package, PassesLintianWithoutErrors) {
    const Output o = runCommand({"/usr/bin/lintian", "--fail-on", "error", PackageBuild::deb_.string()}, scratch());
    EXPECT_EQ(o.status, 0) << o.text;
    for (const std::string& line : lines(o.text)) EXPECT_FALSE(line.starts_with("E:")) << line;
}

TEST(Package, NamesTheVersionAndDependsOnTheLibrariesTheProgramLinks) {
    EXPECT_EQ(field("Package"), "morvaine");
    EXPECT_EQ(field("Version"), MORVAINE_PROJECT_VERSION);
    EXPECT_EQ(field("Section"), "games");
    EXPECT_EQ(field("Architecture"), MORVAINE_DEB_ARCH);
    const std::string depends = field("Depends");
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libgif7", "libjpeg62-turbo"})
        EXPECT_NE(depends.find(library), std::string::npos) << "Depends: " << depends;
    // Each dependency is met by a package installed on this machine.
    std::istringstream in(depends);
    for (std::string item; std::getline(in, item, ',');) {
        const auto start = item.find_first_not_of(' ');
        const std::string name = item.substr(start, item.find(' ', start) - start);
        const Output installed =
            runCommand({"/usr/bin/dpkg-query", "-W", "-f", "${Version}", name + ":" MORVAINE_DEB_ARCH},
                       fs::path(MORVAINE_DEB_BUILD_DIR) / "q");
        ASSERT_EQ(installed.status, 0) << name << " is not installed: " << installed.text;
        const auto open = item.find('(');
        if (open == std::string::npos) continue;
        std::istringstream relation(item.substr(open + 1, item.find(')') - open - 1));
        std::string op, version;
        relation >> op >> version;
        const std::string cmp = op == ">=" ? "ge" : op == "<=" ? "le" : op == "=" ? "eq" : op == ">>" ? "gt" : "lt";
        const Output meets = runCommand({"/usr/bin/dpkg", "--compare-versions", installed.text, cmp, version},
                                        fs::path(MORVAINE_DEB_BUILD_DIR) / "c");
        EXPECT_EQ(meets.status, 0) << name << " " << installed.text << " doesn't meet " << item;
    }
}

TEST(Package, HoldsTheFilesAndDependenciesOfTheBuildMachinesPackage) {
    if (!kCrossBuilt) GTEST_SKIP() << "this is the build machine's package";
    const Output machine = runCommand({"/usr/bin/dpkg", "--print-architecture"}, scratch());
    EXPECT_EQ(field("Architecture", PackageBuild::buildMachineDeb_) + "\n", machine.text);
    EXPECT_NE(field("Architecture", PackageBuild::buildMachineDeb_), field("Architecture"));
    const std::vector<std::string> files = contents(PackageBuild::deb_);
    EXPECT_NE(std::find(files.begin(), files.end(), "-rwxr-xr-x root/root ./usr/games/morvaine"), files.end());
    EXPECT_EQ(files, contents(PackageBuild::buildMachineDeb_));
    EXPECT_EQ(field("Depends"), field("Depends", PackageBuild::buildMachineDeb_));
}

TEST(Package, HoldsTheGameItsSoundAndWhatTheDesktopShows) {
    const fs::path usr = PackageBuild::root_ / "usr";
    const std::array<fs::path, 6> files{usr / "games/morvaine",
                                        usr / "share/morvaine/audio/move.wav",
                                        usr / "share/applications/morvaine.desktop",
                                        usr / "share/metainfo/org.morvaine.morvaine.metainfo.xml",
                                        usr / "share/man/man6/morvaine.6.gz",
                                        usr / "share/doc/morvaine/copyright"};
    for (const fs::path& f : files) EXPECT_TRUE(fs::is_regular_file(f)) << f;
    EXPECT_EQ(readBytes(usr / "share/morvaine/audio/move.wav"), readBytes(MORVAINE_SOUND_FILE));

    for (const int size : {16, 32, 48, 64, 128, 256, 512}) {
        std::string folder = std::to_string(size);
        folder += "x" + folder;
        const fs::path icon = usr / "share/icons/hicolor" / folder / "apps/morvaine.png";
        const std::vector<unsigned char> png = readBytes(icon);
        ASSERT_GE(png.size(), 24u) << icon;
        // The PNG header's width and height, big-endian at bytes 16 and 20.
        const auto be32 = [&](std::size_t at) {
            return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        };
        EXPECT_EQ(be32(16), size) << icon;
        EXPECT_EQ(be32(20), size) << icon;
    }

    const Output desktop = runCommand(
        {"/usr/bin/desktop-file-validate", (usr / "share/applications/morvaine.desktop").string()}, scratch());
    EXPECT_EQ(desktop.status, 0) << desktop.text;
    EXPECT_EQ(desktop.text, "");
    // A launcher whose PATH lacks /usr/games starts it all the same.
    const std::string entry = readFile(usr / "share/applications/morvaine.desktop");
    EXPECT_NE(entry.find("\nExec=/usr/games/morvaine\n"), std::string::npos) << entry;
    const Output metainfo = runCommand({"/usr/bin/appstreamcli", "validate", "--no-net",
                                        (usr / "share/metainfo/org.morvaine.morvaine.metainfo.xml").string()},
                                       scratch());
    EXPECT_EQ(metainfo.status, 0) << metainfo.text;
    const std::string xml = readFile(usr / "share/metainfo/org.morvaine.morvaine.metainfo.xml");
    EXPECT_NE(xml.find("<release version=\"" MORVAINE_PROJECT_VERSION "\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("/docs/play.png</image>"), std::string::npos) << xml;

    const Output man = runCommand(
        {"/usr/bin/man", "--warnings", "-l", "-Tutf8", (usr / "share/man/man6/morvaine.6.gz").string()}, scratch());
    EXPECT_EQ(man.status, 0) << man.text;
    EXPECT_NE(man.text.find("carry parcels over the backs of five turtles"), std::string::npos) << man.text;
}

TEST(Package, InstalledGameStartsFromAnEmptyFolderAndPlaysItsInstalledSound) {
    const fs::path game = PackageBuild::root_ / "usr/games/morvaine";
    const Output version = runCommand(builtProgramCommand(game.string(), {"--version"}), scratch());
    EXPECT_EQ(version.text, "morvaine " MORVAINE_PROJECT_VERSION "\n");

    const WavSound sound = shippedSound();
    Session session;
    ASSERT_TRUE(fs::is_empty(session.runDir()));
    session.startInstalledGame(game);
    ASSERT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");
    session.key("F1");
    EXPECT_EQ(waitForSoundWritten(session.audioOut(), sound), "");
    EXPECT_EQ(waitForFrame(session, {"starting picture", GameModel::startingPicture(), {1}}), "");
    session.key("Escape");
    EXPECT_TRUE(session.game().waitExit(kEventually));
    EXPECT_EQ(session.game().exitCode(), 0);
}

}  // namespace
}  // namespace morvaine::window_test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new morvaine::window_test::PackageBuild);
    return RUN_ALL_TESTS();
}
