#include "support/standinsimulator.h"

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <thread>

namespace tc::test {

std::string writeStandInSimulator(const TempDir& dir, const std::string& name) {
    // The record is written under another name and renamed, so that a reader never sees
    // half of it.
    const std::string path = dir.write(name,
                                       "#!/bin/sh\n"
                                       "out=\"$0.record\"\n"
                                       "pwd > \"$out.tmp\"\n"
                                       "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                       "mv \"$out.tmp\" \"$out\"\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::string waitForFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(path)) return TempDir::readFile(path);
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return "(nothing recorded)";
}

}  // namespace tc::test
