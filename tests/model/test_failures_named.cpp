// What could not be read or written is named, and the rest goes on: data files far beyond
// any real size, table directories that are missing, and a scan on a full disk or a
// read-only program directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "application/config_file.h"
#include "cli/commandline.h"
#include "core/favourites.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "model/cli_in_process.h"
#include "support/filesizelimit.h"
#include "support/otherprocess.h"
#include "support/tempdir.h"

using namespace tc;
namespace fs = std::filesystem;

namespace {

// A file of the size without its bytes (a sparse file): as large as it looks to a reader.
void sparseFile(const std::string& path, long long size, const std::string& start = "302\r\nBig Game\r\n") {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << start;
    ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

constexpr long long kGigabyte = 1LL << 30;

// Databases, a configuration and two table files the database knows by name.
struct SmallCollection {
    test::TempDir dir;
    explicit SmallCollection(const fs::path& base = fs::temp_directory_path()) : dir(base) {
        dir.write("Tablecrate.dat",
                  "Big Game\\1.0\\Big Game\\Joe\\1980\\Bally\\Historic\\?\\?\\y\\\\\r\n"
                  "Other\\1\\Other\\Ann\\1990\\Gottlieb\\Historic\\?\\?\\y\\\\\r\n");
        dir.write("Tablecrate.FPdat", "");
        dir.write("tables/Big Game.vpt", "big game");
        dir.write("tables/Other.vpt", "other");
        writeConfig({dir / "tables/"});
    }
    void writeConfig(const std::vector<std::string>& tableDirs) const {
        AppState state;
        state.programDir = dir.path();
        state.config.tableDirs = tableDirs;
        state.vpDatFileSize = fileSizeOf(dir / "Tablecrate.dat");
        state.fpDatFileSize = fileSizeOf(dir / "Tablecrate.FPdat");
        saveConfig(state);
    }
};

// The scan's line of a table names it after the family and how it was identified.
bool listsTable(const test::CliRun& run, const std::string& name) {
    for (const std::string& line : run.lines())
        if (line.find("\t" + name + "\t") != std::string::npos) return true;
    return false;
}

}  // namespace

// A sparse favourites file of 20 GB: refused with a message naming it, the scan lists every
// table and applies the ratings all the same.
TEST(HugeDataFiles, ASparseFavouritesFileOf20GigabytesIsLeftOutAndNamed) {
    SmallCollection c;
    saveRating(c.dir.path(), "Other", "Historic", 7, Family::VisualPinball);
    sparseFile(c.dir / "Tablecrate.favourites", 20 * kGigabyte);
    const test::CliRun scan = test::runCommand({"--program-dir", c.dir.path(), "scan"});
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_TRUE(listsTable(scan, "Big Game")) << scan.out;
    EXPECT_TRUE(listsTable(scan, "Other")) << scan.out;
    EXPECT_NE(scan.out.find("\t0\t7\n"), std::string::npos)
        << "the rating applied, no favourite: " << scan.out;
    const std::string named = "\"" + (c.dir / "Tablecrate.favourites") + "\"";
    EXPECT_NE(scan.err.find(named), std::string::npos) << scan.err;
    EXPECT_NE(scan.err.find("too large"), std::string::npos) << scan.err;
    EXPECT_EQ(scan.err.find(named), scan.err.rfind(named)) << "said once: " << scan.err;
}

// Each data file far beyond its real size is refused like an unreadable one, by name.
TEST(HugeDataFiles, EveryDataFileFarTooLargeIsRefusedByName) {
    struct Case {
        const char* file;
        long long size;
        int status;  // the user files and lists are left out; without the database nothing is shown
        bool tablesListed;
        bool leftAsItWas;  // a match cache is only a cache: dropped, and a sound one written
    };
    const Case cases[] = {
        {"Tablecrate.userdat", 3 * kGigabyte, 0, true, true},
        {"Tablecrate.userratings", 300LL << 20, 0, true, true},
        {"Tablecrate.matches", 2 * kGigabyte, 0, true, false},
        {"Tablecrate.dat", 2 * kGigabyte, 1, false, true},
    };
    for (const Case& k : cases) {
        SmallCollection c;
        const std::string path = c.dir / k.file;
        std::string start = test::TempDir::readFile(path);
        sparseFile(path, k.size, start.empty() ? "302\r\n" : start);
        // a configuration remembering this size keeps the cache as it is
        c.writeConfig({c.dir / "tables/"});
        const test::CliRun scan = test::runCommand({"--program-dir", c.dir.path(), "scan"});
        EXPECT_EQ(scan.status, k.status) << k.file << "\n" << scan.err;
        EXPECT_EQ(listsTable(scan, "Big Game"), k.tablesListed) << k.file << "\n" << scan.out;
        EXPECT_NE(scan.err.find("\"" + path + "\""), std::string::npos) << k.file << "\n" << scan.err;
        EXPECT_NE(scan.err.find("too large"), std::string::npos) << k.file << "\n" << scan.err;
        if (k.leftAsItWas)
            EXPECT_GE(fileSizeOf(path), k.size) << k.file << ": left as it was";
        else
            EXPECT_LT(fileSizeOf(path), 1 << 20) << k.file << ": a sound one in its place";
    }
}

// A configured table directory that is missing or no directory: named, the others scanned,
// exit status 1.
TEST(TableDirectories, AMissingOrUnreadableDirectoryIsNamed) {
    SmallCollection c;
    c.dir.write("not a directory", "a file");
    const std::string missing = c.dir / "gone/";
    const std::string file = c.dir / "not a directory";
    c.writeConfig({missing, c.dir / "tables/", file});
    const test::CliRun scan = test::runCommand({"--program-dir", c.dir.path(), "scan"});
    EXPECT_EQ(scan.status, 1) << scan.err;
    EXPECT_TRUE(listsTable(scan, "Big Game")) << scan.out;
    EXPECT_TRUE(listsTable(scan, "Other")) << scan.out;
    EXPECT_NE(scan.err.find("cannot read table directory \"" + missing + "\" (No such directory)"),
              std::string::npos)
        << scan.err;
    EXPECT_NE(scan.err.find("cannot read table directory \"" + file + "/\" (Not a directory)"),
              std::string::npos)
        << scan.err;

    // only the directories that are there: nothing to say
    c.writeConfig({c.dir / "tables/"});
    const test::CliRun sound = test::runCommand({"--program-dir", c.dir.path(), "scan"});
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_EQ(sound.err, "");
}

namespace {

enum class NoRoom { FullDisk, ReadOnly };

// A scan whose program directory takes no more bytes, in a process of its own: a small
// tmpfs in a mount namespace of the process (nothing of it outside, gone with the process),
// filled to the last byte or made read-only. Where mounting is not permitted (the tests
// run without root), a file size limit of a few bytes stands in for the full disk and
// the directory's mode for the read-only one. What the scan printed, how the disk was made
// and whether the user database kept its content come back in files of io.
int scanWithNoRoom(NoRoom kind, const test::TempDir& io) {
    return test::inOtherProcess([&] {
        const std::string mountPoint = io / "disk";
        fs::create_directory(mountPoint);
        const bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=4m,mode=0755") == 0;
        std::ofstream(io / "how") << (mounted ? "tmpfs" : "stand-in");
        const std::string dir = mountPoint + "/program/";
        fs::create_directories(dir + "tables");
        std::string user;
        for (int i = 0; i < 2000; ++i)
            user += "User Table " + std::to_string(i) + "\\1\\$" + std::to_string(10000000 + i) +
                    "\\Someone\\1999\\Maker\\EM\\?\\?\\n\r\n";
        std::ofstream(dir + "Tablecrate.userdat", std::ios::binary) << user;
        std::ofstream(dir + "Tablecrate.dat", std::ios::binary) << "";
        std::ofstream(dir + "Tablecrate.FPdat", std::ios::binary) << "";
        // a table new to the database, whose information (a name, a version) the scan takes over
        fs::copy_file(std::string(TABLECRATE_TESTDATA) + "/real/strippedTable.vpx", dir + "tables/t.vpt");
        std::ofstream(dir + "Tablecrate1.ini", std::ios::binary)
            << "302\r\nVPPath: \r\nFPPath: \r\nTableDirs:\r\n"
            << dir << "tables/\r\n###\r\n";

        std::unique_ptr<test::FileSizeLimit> limit;
        if (kind == NoRoom::FullDisk) {
            if (mounted) {
                // every byte of the disk taken
                const int fd = ::open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
                const std::string block(4096, 'x');
                while (::write(fd, block.data(), block.size()) > 0) {
                }
                while (::write(fd, block.data(), 1) > 0) {
                }
                ::close(fd);
            } else {
                limit = std::make_unique<test::FileSizeLimit>(16);
            }
        } else if (!mounted ||
                   ::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            ::chmod(dir.c_str(), 0555);
        }

        std::ostringstream out, err;
        const int status = cli::runCommandLine({"--program-dir", dir, "scan"}, out, err, "");
        limit.reset();
        std::ofstream(io / "err", std::ios::binary) << err.str();
        std::ofstream(io / "out", std::ios::binary) << out.str();
        std::ofstream(io / "user kept")
            << (test::TempDir::readFile(dir + "Tablecrate.userdat") == user ? "yes" : "no");
        std::ofstream(io / "dir") << dir;
        return status;
    });
}

}  // namespace

// On a full disk and in a read-only program directory the scan lists the tables, names the
// user database it could not save (and every other file it could not write), loses
// nothing and ends with exit status 1.
TEST(NoRoomToWrite, TheScanNamesTheUserFileItCouldNotSave) {
    for (NoRoom kind : {NoRoom::FullDisk, NoRoom::ReadOnly}) {
        const char* what = kind == NoRoom::FullDisk ? "full disk" : "read-only";
        test::TempDir io;
        const int status = scanWithNoRoom(kind, io);
        const std::string err = io.read("err");
        const std::string dir = io.read("dir");
        SCOPED_TRACE(std::string(what) + " (" + io.read("how") + ")");
        EXPECT_EQ(status, 1) << err;
        EXPECT_NE(io.read("out").find("t.vpt"), std::string::npos) << "the table is listed all the same";
        EXPECT_NE(err.find("\"" + dir + "Tablecrate.userdat\""), std::string::npos) << err;
        EXPECT_NE(err.find("\"" + dir + "Tablecrate.matches\""), std::string::npos) << err;
        EXPECT_EQ(io.read("user kept"), "yes");
    }
}
