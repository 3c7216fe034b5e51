// The simulators cannot run on a test machine: a small script stands in for them (and for
// wine). Started, it records its working directory and then its arguments, one a line, in
// the file of its own name with ".record" added.
#pragma once

#include <string>
#include <vector>

#include "support/tempdir.h"

namespace tc::test {

// Writes the stand-in as `name` below dir, runnable; returns its path.
std::string writeStandInSimulator(const TempDir& dir, const std::string& name);

// A stand-in that fails at once: it writes the lines to its error output and ends with the
// exit status.
std::string writeFailingStandIn(const TempDir& dir, const std::string& name,
                                const std::vector<std::string>& errorLines, int status);

// A stand-in that keeps running until it is ended: it adds its process number as a line to
// the file of its own name with ".pids" added, then records as the first one does.
std::string writeLingeringStandIn(const TempDir& dir, const std::string& name);

// Ends every lingering stand-in started from path (SIGTERM), also when it goes out of
// scope.
class LingeringStandIns {
public:
    explicit LingeringStandIns(std::string path) : path_(std::move(path)) {}
    ~LingeringStandIns() { endAll(); }
    LingeringStandIns(const LingeringStandIns&) = delete;
    LingeringStandIns& operator=(const LingeringStandIns&) = delete;
    // Ends the one started as the nth (from 1); false when there is none.
    bool end(int nth) const;
    void endAll() const;

private:
    std::string path_;
};

// The content of a file another process writes (the stand-in's record), once it is there:
// at most five seconds, handling the events of a running application meanwhile;
// "(nothing recorded)" when it never came.
std::string waitForFile(const std::string& path);

}  // namespace tc::test
