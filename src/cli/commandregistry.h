// Every command of tablecrate-cli, in the order "--help" lists them.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace tc::cli {

const std::vector<std::unique_ptr<Command>>& registeredCommands();

// The command with this name; none for an unknown name.
const Command* findCommand(std::string_view name);

// The command units: each makes its command.
std::unique_ptr<Command> makeScanCommand();
std::unique_ptr<Command> makeCrcCommand();
std::unique_ptr<Command> makeInfoCommand();
std::unique_ptr<Command> makeImportVpsCommand();
std::unique_ptr<Command> makeUpdateVpsCommand();
std::unique_ptr<Command> makeMissingFilesCommand();
std::unique_ptr<Command> makeNewerVersionsCommand();
std::unique_ptr<Command> makeMissingScreenshotsCommand();
std::unique_ptr<Command> makeCheckDatabaseCommand();
std::unique_ptr<Command> makeCrcListCommand();
std::unique_ptr<Command> makeStatsCommand();
std::unique_ptr<Command> makeReplaceUnneededCommand();
std::unique_ptr<Command> makeExportCommand();

}  // namespace tc::cli
