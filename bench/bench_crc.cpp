// `tablecrate-cli crc FILE` and fileCrcText on a 1 GiB file in the page cache against
// `cat FILE > /dev/null` on the same file: the CRC should run at the speed of reading the
// file (goal: at most 0.8 of cat's time). Then fileCrc (a file in the page cache read in
// parts by several threads, one read from the disk in order) against plain loops of reads in
// this thread, on the file in the page cache and dropped from it (posix_fadvise DONTNEED)
// before each run.
//   bench_crc [SIZE_MIB]   (default 1024; the file is kept under /tmp/tablecrate-bench)
#include <fcntl.h>
#include <libdeflate.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "matching/crc.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double processorSeconds(const struct rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ownProcessorSeconds() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return processorSeconds(usage);
}

double catProcessor = 0;  // processor time of the last cat

void makeFile(const std::string& path, std::size_t bytes) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) == bytes) return;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::vector<std::uint32_t> block(1 << 18);  // 1 MiB
    std::uint32_t x = 2463534242u;
    for (std::size_t written = 0; written < bytes; written += block.size() * 4) {
        for (auto& v : block) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            v = x;
        }
        std::fwrite(block.data(), 1, std::min(bytes - written, block.size() * 4), f);
    }
    std::fclose(f);
}

// PROGRAM ARGUMENT... > /dev/null, started without a shell: its wall time, and its
// processor time in `processor`.
double timeProgram(const std::vector<std::string>& arguments, double& processor) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    double t = seconds(start);
    processor = processorSeconds(usage);
    posix_spawn_file_actions_destroy(&actions);
    return t;
}

double timeCat(const std::string& path) { return timeProgram({"cat", path}, catProcessor); }

// The whole file in reads of `block` bytes, the checksum computed between the reads; with
// the kernel told that the file is read in order, or not.
std::uint32_t plainLoopCrc(const std::string& path, std::size_t block, bool sequential) {
    std::unique_ptr<unsigned char[]> buffer = std::make_unique<unsigned char[]>(block);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (sequential) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::uint32_t crc = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer.get(), block)) > 0)
        crc = libdeflate_crc32(crc, buffer.get(), static_cast<std::size_t>(got));
    ::close(fd);
    return crc;
}

void dropFromPageCache(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Best wall time of rounds runs with its processor time; the file dropped from the page
// cache before each run, or read once before them so that it is in it.
template <typename Crc>
void compare(const char* what, const std::string& path, bool cached, int rounds, double gib, Crc crc) {
    double best = 1e9, cpuOfBest = 0;
    std::uint32_t value = 0;
    if (cached) crc(path);
    for (int i = 0; i < rounds; ++i) {
        if (!cached) dropFromPageCache(path);
        double cpu = ownProcessorSeconds();
        auto start = Clock::now();
        value = crc(path);
        double t = seconds(start);
        if (t < best) {
            best = t;
            cpuOfBest = ownProcessorSeconds() - cpu;
        }
    }
    std::printf("%-34s %-9s: %8.3f s  %6.2f GiB/s  (processor %.3f s)  %s\n", what,
                cached ? "cached" : "uncached", best, gib / best, cpuOfBest, tc::crcText(value).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    const std::string path = "/tmp/tablecrate-bench/crc-" + std::to_string(mib) + "m.bin";
    const std::size_t bytes = mib << 20;
    makeFile(path, bytes);

    timeCat(path);  // into the page cache
    timeCat(path);
    const int rounds = 7;
    double bestCat = 1e9, bestCrc = 1e9, bestCli = 1e9, catCpu = 0, crcCpu = 0, cliCpu = 0;
    std::string text;
    for (int i = 0; i < rounds; ++i) {
        double c = timeCat(path);
        if (c < bestCat) {
            bestCat = c;
            catCpu = catProcessor;
        }
        double processor = 0;
        double p = timeProgram({TABLECRATE_CLI_PROGRAM, "crc", path}, processor);
        if (p < bestCli) {
            bestCli = p;
            cliCpu = processor;
        }
        double cpu = ownProcessorSeconds();
        auto start = Clock::now();
        text = tc::fileCrcText(path);
        double t = seconds(start);
        if (t < bestCrc) {
            bestCrc = t;
            crcCpu = ownProcessorSeconds() - cpu;
        }
    }
    const double gib = static_cast<double>(bytes) / (1 << 30);
    std::printf("file: %s (%zu MiB, in the page cache), best of %d\n", path.c_str(), mib, rounds);
    std::printf("cat FILE > /dev/null : %8.3f s  %6.2f GiB/s  (processor %.3f s)\n", bestCat, gib / bestCat,
                catCpu);
    std::printf("tablecrate-cli crc   : %8.3f s  %6.2f GiB/s  (processor %.3f s)\n", bestCli, gib / bestCli,
                cliCpu);
    std::printf("fileCrcText          : %8.3f s  %6.2f GiB/s  (processor %.3f s)  %s\n", bestCrc,
                gib / bestCrc, crcCpu, text.c_str());
    std::printf("time of tablecrate-cli crc / time of cat: %.2f (goal: at most 0.80)\n", bestCli / bestCat);

    std::printf("\nfileCrc against plain loops in one thread, best of %d\n", rounds);
    for (bool cached : {true, false}) {
        compare("fileCrc", path, cached, rounds, gib, [](const std::string& p) { return tc::fileCrc(p); });
        compare("one thread, 128 KiB reads", path, cached, rounds, gib,
                [](const std::string& p) { return plainLoopCrc(p, 128 << 10, true); });
        compare("one thread, 1 MiB reads", path, cached, rounds, gib,
                [](const std::string& p) { return plainLoopCrc(p, 1 << 20, true); });
    }
    return 0;
}
