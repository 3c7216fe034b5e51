// The output directory of import-vps and update-vps, and whether they replace a database no
// import wrote.
#pragma once

#include <QCommandLineOption>
#include <optional>
#include <string>

#include "cli/command.h"
#include "vpsdb/vpsimport.h"

namespace tc::cli {

extern const QCommandLineOption kOutputDirOption;
extern const QCommandLineOption kReplaceOption;

// Yes to replacing a database no import wrote exactly when --replace was given.
ReplaceQuestion replaceAnswer(const CommandContext& context);

// The error line of an import that kept a database, with the way to replace it.
void reportDeclined(const CommandContext& context, const VpsImportDeclined& declined);

// DIR of --output-dir, else the program directory (ending with "/"); none, with the error
// printed, when it is no directory.
std::optional<std::string> outputDirectory(const CommandContext& context);

// A line of the output.
void printLine(const CommandContext& context, const std::string& text);

}  // namespace tc::cli
