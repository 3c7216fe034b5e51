/*
 * Makes the commands once, at the first request, and looks them up by walking that list. The list
 * never changes afterwards, so a pointer from findCommand() stays good until static objects are
 * destroyed.
 */
#include "cli/commandregistry.h"

namespace tc::cli {

const std::vector<std::unique_ptr<Command>>& registeredCommands() {
    static const std::vector<std::unique_ptr<Command>> commands = [] {
        std::vector<std::unique_ptr<Command>> list;
        // Only the factories go in the braces: a unique_ptr cannot be copied out of an initializer
        // list.
        for (auto make : {makeScanCommand, makeCrcCommand, makeInfoCommand, makeImportVpsCommand,
                          makeUpdateVpsCommand, makeMissingFilesCommand, makeNewerVersionsCommand,
                          makeMissingScreenshotsCommand, makeCheckDatabaseCommand, makeCrcListCommand,
                          makeStatsCommand, makeReplaceUnneededCommand, makeExportCommand})
            list.push_back(make());
        return list;
    }();
    return commands;
}

const Command* findCommand(std::string_view name) {
    for (const auto& command : registeredCommands())
        if (name == command->name()) return command.get();
    return nullptr;
}

}  // namespace tc::cli
