// tablecrate-cli export --fields F1,F2,... [--scope shown|vp|fp] --output FILE: chosen fields
// of the tables as ";"-separated values.
#include "cli/collectionloading.h"
#include "cli/commandregistry.h"
#include "cli/commandstate.h"
#include "maintenance/csvexport.h"

namespace tc::cli {

namespace {

// Writes chosen fields of the tables to a file. The option objects are registered by addOptions
// and used again by run to fetch the values. The run method turns each field name into an index
// and checks the other values before it loads anything, so a wrong command line never reaches the
// output file. The scope then decides which lists of the state are gathered for writeExportFile.
const QCommandLineOption kFieldsOption("fields", "the fields, separated by \",\"", "F1,F2,...");
const QCommandLineOption kScopeOption(
    "scope", "shown (default): the tables found as scan does; vp or fp: a whole database", "shown|vp|fp");
const QCommandLineOption kOutputOption("output", "the file written", "FILE");

class ExportCommand : public Command {
public:
    const char* name() const override { return "export"; }
    const char* usage() const override { return "--fields F1,F2,... [--scope shown|vp|fp] --output FILE"; }
    const char* summary() const override {
        return "Writes chosen fields of the tables into a file of \";\"-separated values.";
    }
    const char* description() const override {
        return "Writes FILE (\";\"-separated, CR LF): a header line of the fields, then one line per\n"
               "table. Fields: Table Name, Version, CRC32/File Name, Author, Year, Company, Type,\n"
               "Screenshot File Name, Flyer File Name(s), Rules File Name. Scope shown (default):\n"
               "the tables found as scan does, Visual Pinball first; vp or fp: the whole database.\n"
               "A value holding \";\", a double quote or a line break is put in double quotes.";
    }
    void addOptions(QCommandLineParser& parser) const override {
        parser.addOptions({kFieldsOption, kScopeOption, kOutputOption});
    }
    std::string commandLineError(const CommandLineProblem& problem) const override {
        return wrongArgument(problem.argument);
    }

    int run(const CommandContext& context) const override {
        const std::vector<std::string> arguments = context.arguments();
        // The command takes options only, so any free word is refused with the same text as an
        // option the parser rejects.
        if (!arguments.empty()) {
            context.error(wrongArgument(arguments[0]) + kSeeHelp);
            return 2;
        }
        // An absent --fields or --output becomes an empty string, so that leaving an option out
        // and giving it an empty value end in the same message below.
        const std::string fieldList = context.value(kFieldsOption).value_or("");
        const std::string scope = context.value(kScopeOption).value_or("shown");
        const std::string output = context.value(kOutputOption).value_or("");
        std::vector<int> fields;
        std::size_t start = 0;
        // The comparison is <= so that an empty name after a last comma is looked up and not
        // dropped: "Year," has 5 characters, its comma at 4 sets start to 5, and a second round
        // takes "". For "Year" start also becomes 5, but the size is 4 and the loop ends.
        while (!fieldList.empty() && start <= fieldList.size()) {
            std::size_t comma = fieldList.find(',', start);
            if (comma == std::string::npos) comma = fieldList.size();
            // "Table Name, Year": the blanks around a name are no part of it.
            std::string name = fieldList.substr(start, comma - start);
            name.erase(0, name.find_first_not_of(" \t"));
            // A name of blanks only is already empty here; find_last_not_of then gives npos, npos
            // + 1 wraps to 0, and erasing from 0 does nothing.
            name.erase(name.find_last_not_of(" \t") + 1);
            std::optional<int> index = exportFieldIndex(name);
            if (!index) {
                context.error("export: unknown field \"" + name + "\"" + kSeeHelp);
                return 2;
            }
            fields.push_back(*index);
            start = comma + 1;
        }
        // Here fields can be empty only when the list itself was: any other list has either added
        // an index or returned above.
        if (fields.empty() || output.empty() || (scope != "shown" && scope != "vp" && scope != "fp")) {
            context.error(std::string("export needs --fields, --output and a scope of shown, vp or fp") +
                          kSeeHelp);
            return 2;
        }
        return withFileErrorsReported(context, [&] {
            CommandState commandState;
            AppState& state = *commandState;
            prepareState(context.program, state);
            // True only for the scope that needs the tables found in the directories; a whole
            // database needs no search.
            if (!loadCollection(context, state, scope == "shown")) return 1;
            // Pointers into the lists of state, not copies: commandState must live and the lists
            // stay unchanged until writeExportFile has returned.
            std::vector<const TableRecord*> tables;
            auto take = [&](const TableList& list) {
                for (const TableRecord& table : list) tables.push_back(&table);
            };
            if (scope == "vp") {
                take(state.vpDatabase);
            } else if (scope == "fp") {
                take(state.fpDatabase);
            } else {
                // This order puts the Visual Pinball tables first in the file, as the description
                // promises.
                take(state.vpTables);
                take(state.fpTables);
            }
            writeExportFile(output, fields, tables);
            return 0;
        });
    }

private:
    static std::string wrongArgument(const std::string& argument) {
        return "export: unknown or incomplete argument " + argument;
    }
};

}  // namespace

std::unique_ptr<Command> makeExportCommand() { return std::make_unique<ExportCommand>(); }

}  // namespace tc::cli
