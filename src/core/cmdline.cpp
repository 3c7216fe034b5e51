/*
 * Turns the arguments into settings in one pass, a later language replacing an earlier one, then
 * derives the help file from the result. "-lGerman" gives the language "German" and
 * TABLECRATEGERMAN.HLP; a bare "-l" gives an empty language and TABLECRATE.HLP.
 */
#include "core/cmdline.h"

#include "core/fileops.h"
#include "core/text.h"

namespace tc {

CommandLine parseCommandLine(const std::string& executableDir, const std::vector<std::string>& arguments) {
    CommandLine result;
    result.programDir = withTrailingSlash(executableDir);
    for (const std::string& argument : arguments) {
        const std::string lower = asciiLower(argument);
        if (lower == "-admin") result.adminMode = true;
        if (lower.find("-l") != std::string::npos)
            result.language = argument.size() > 2 ? argument.substr(2) : "";
    }
    result.helpFile = result.programDir + (asciiUpper(result.language) != "ENGLISH"
                                               ? "TABLECRATE" + asciiUpper(result.language) + ".HLP"
                                               : std::string("TABLECRATE.HLP"));
    return result;
}

}  // namespace tc
