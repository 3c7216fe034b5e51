// The simulators cannot run on a test machine: a small script stands in for them (and for
// wine). Started, it records its working directory and then its arguments, one a line, in
// the file of its own name with ".record" added.
#pragma once

#include <string>

#include "support/tempdir.h"

namespace tc::test {

// Writes the stand-in as `name` below dir, runnable; returns its path.
std::string writeStandInSimulator(const TempDir& dir, const std::string& name);

// The content of a file another process writes (the stand-in's record), once it is there:
// at most five seconds, handling the events of a running application meanwhile;
// "(nothing recorded)" when it never came.
std::string waitForFile(const std::string& path);

}  // namespace tc::test
