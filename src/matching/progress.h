// The progress of long work (matching pass, reports, tools): a window in the program,
// nothing on the command line.
#pragma once

#include <string>

namespace tc {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Bar to 0 of total; message empty: "Matching tables, please wait" and the count of
    // tables to go on every step.
    virtual void startProgress(int total, const std::string& message) = 0;
    virtual void stepProgress() = 0;
    virtual void closeProgress() = 0;
};

// Does nothing: the command line and tests that do not look at progress.
class NoProgress : public ProgressSink {
public:
    void startProgress(int, const std::string&) override {}
    void stepProgress() override {}
    void closeProgress() override {}
};

}  // namespace tc
