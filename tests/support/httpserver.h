// A real HTTP server on 127.0.0.1 for the tests of downloads: Debian's python3 serving a
// directory (python3 -m http.server), or, with stall, one that accepts connections and
// never answers. Started on a free port; stopped with the object.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tc::test {

// The number after the first "port " of the text that is followed by a digit; 0 when none.
inline int portIn(const std::string& text) {
    for (std::size_t at = text.find("port "); at != std::string::npos; at = text.find("port ", at + 1)) {
        std::size_t end = at + 5;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end > at + 5 && end - at - 5 <= 5) return std::stoi(text.substr(at + 5, end - at - 5));
    }
    return 0;
}

class LocalHttpServer {
public:
    enum Kind { Files, Stall };

    // directory: served as the server's root (Files); logDirectory: where the server's
    // output goes.
    LocalHttpServer(const std::string& directory, const std::string& logDirectory, Kind kind = Files) {
        log_ = logDirectory + "httpserver.log";
        std::vector<std::string> arguments{"/usr/bin/python3", "-u"};
        if (kind == Files) {
            for (const char* a : {"-m", "http.server", "0", "--bind", "127.0.0.1", "--directory"})
                arguments.push_back(a);
            arguments.push_back(directory);
        } else {
            arguments.push_back("-c");
            arguments.push_back(
                "import socket,time\n"
                "s=socket.socket(); s.bind(('127.0.0.1',0)); s.listen(8)\n"
                "print('Serving HTTP on 127.0.0.1 port %d (stalling)' % s.getsockname()[1], flush=True)\n"
                "held=[]\n"
                "end=time.time()+60\n"
                "while time.time()<end:\n"
                "    s.settimeout(1)\n"
                "    try: held.append(s.accept()[0])\n"
                "    except OSError: pass\n");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // the port from the first line it prints (at most ten seconds)
        for (int i = 0; i < 200 && pid_ > 0 && port_ == 0; ++i) {
            port_ = portIn(output());
            if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~LocalHttpServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // What the server printed: its start line and one line per request.
    std::string output() const {
        std::ifstream in(log_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string log_;
};

}  // namespace tc::test
