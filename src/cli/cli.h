// tablecrate-cli: the program's own model code on the command line. Each command is one
// function; main() picks it from the command table.
#pragma once

#include <string>
#include <vector>

namespace tc::cli {

// The options before the command.
struct Options {
    std::string programDir;   // ends with "/"; default: the executable's directory
    std::string configId = "1";
    bool adminMode = false;
};

// A command: its arguments after the command word; returns the exit status.
using CommandFunction = int (*)(const Options& options, const std::vector<std::string>& arguments);

struct Command {
    const char* name;
    CommandFunction run;
    const char* usage;        // the line of --help: arguments after the name
    const char* description;  // what it does, for --help
};

// The command table (cli/main.cpp).
const std::vector<Command>& commands();

int scanCommand(const Options& options, const std::vector<std::string>& arguments);
int crcCommand(const Options& options, const std::vector<std::string>& arguments);
// Reports and database tools (cmd_maintenance.cpp).
int missingFilesCommand(const Options& options, const std::vector<std::string>& arguments);
int newerVersionsCommand(const Options& options, const std::vector<std::string>& arguments);
int missingScreenshotsCommand(const Options& options, const std::vector<std::string>& arguments);
int checkDatabaseCommand(const Options& options, const std::vector<std::string>& arguments);
int crcListCommand(const Options& options, const std::vector<std::string>& arguments);
int statsCommand(const Options& options, const std::vector<std::string>& arguments);
int exportCommand(const Options& options, const std::vector<std::string>& arguments);
int replaceUnneededCommand(const Options& options, const std::vector<std::string>& arguments);

// Writes "tablecrate-cli: " + text and a line end to standard error.
void printError(const std::string& text);

}  // namespace tc::cli
