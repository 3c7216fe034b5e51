// Where the screenshot, flyers and rules of a table are found: beside the program, beside
// the table file or in the additional flyers directory.
#pragma once

#include <string>

#include "core/tabledb.h"

namespace tc {

// The table file's directory without its trailing "/".
std::string tableDirectoryOf(const TableRecord& entry);

// Whether a regular file (not a directory) of that name exists now.
bool previewFileExists(const std::string& path);

// The screenshot (item 0 of pictures): programDir + prefix + "Screenshots/" + name, else
// the table directory + "/" + name; empty when neither exists. The prefix is "FP" for a
// Future Pinball entry.
std::string findScreenshot(const std::string& programDir, const TableRecord& entry);

// Flyer k (1..3): the table directory first, then programDir + prefix + "Flyers/", then
// the additional flyers directory when it is not empty; empty when none exists.
std::string findFlyer(const std::string& programDir, const std::string& flyersDir, const TableRecord& entry,
                      int k);

// Picture k (0 screenshot, 1..3 flyers) as the separate screenshot window steps through
// them: the table directory first for every picture, then the program's "Screenshots/" or
// "Flyers/" directory, then (flyers only) the additional flyers directory.
std::string findCyclePicture(const std::string& programDir, const std::string& flyersDir,
                             const TableRecord& entry, int k);

// A rules file whose upper-cased path contains ".JPG" anywhere is shown as a picture.
bool isPictureRulesFile(const std::string& path);

}  // namespace tc
