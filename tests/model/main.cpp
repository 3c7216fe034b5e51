// The model tests' entry: the same environment on every machine and under every sanitizer,
// set here because ctest's discovered tests take only one environment variable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    // The stand-in for libpinmame must be on the library path when the process starts: the
    // loader reads LD_LIBRARY_PATH only then, and AddressSanitizer's dlopen ignores the
    // program's RUNPATH. Start once more with it when it is missing.
    const std::string standIn = TABLECRATE_PINMAME_STANDIN_DIR;
    const char* libraryPath = std::getenv("LD_LIBRARY_PATH");
    const std::string current = libraryPath ? libraryPath : "";
    if (current.find(standIn) == std::string::npos) {
        const std::string wanted = current.empty() ? standIn : standIn + ":" + current;
        ::setenv("LD_LIBRARY_PATH", wanted.c_str(), 1);
        ::execv("/proc/self/exe", argv);  // returns only when it failed: run as we are
    }
    // No test depends on the machine's locale.
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
