// The output directory of import-vps and update-vps.
#pragma once

#include <QCommandLineOption>
#include <optional>
#include <string>

#include "cli/command.h"

namespace tc::cli {

extern const QCommandLineOption kOutputDirOption;

// DIR of --output-dir, else the program directory (ending with "/"); none, with the error
// printed, when it is no directory.
std::optional<std::string> outputDirectory(const CommandContext& context);

// A line of the output.
void printLine(const CommandContext& context, const std::string& text);

}  // namespace tc::cli
