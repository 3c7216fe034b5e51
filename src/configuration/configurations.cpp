/*
 * Keeps the ordered list of configuration names, where a name's position plus one is the number
 * its files carry, together with the choice of which configuration to start. The constructor loads
 * both from programDir. Edits to the names stay in memory and set changed_ until write() or the
 * destructor saves them, while the start choice goes to disk as soon as it changes. Deleting a
 * name closes the gap in the numbers, so names, files and start choice have to move together.
 */
#include "configuration/configurations.h"

#include <QString>
#include <exception>
#include <filesystem>
#include <iostream>
#include <utility>

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "platform/prompts.h"

namespace tc {

namespace {

constexpr const char* kListFileName = "TablecrateConfigs.ini";
constexpr const char* kStartFileName = "TablecrateStart.ini";
constexpr int kDisplayFiles = 9;  // "D1.ini" .. "D9.ini", one per display type

// Names are stored bytes (Windows-1252 or UTF-8); compared as the user reads them.
bool sameName(const std::string& a, const std::string& b) {
    // Equal bytes need no conversion. Otherwise both names are turned into display text, so the
    // same name in another case still matches.
    if (a == b) return true;
    return QString::fromStdString(displayText(a))
               .compare(QString::fromStdString(displayText(b)), Qt::CaseInsensitive) == 0;
}

// The files of configuration n: its configuration file first, then its display settings.
std::vector<std::string> configurationFiles(const std::string& programDir, int n) {
    std::vector<std::string> files;
    // Joined without a separator, so a non-empty programDir must end in a slash. For n = 2 the
    // result is Tablecrate2.ini, then Tablecrate2D1.ini to Tablecrate2D9.ini;
    // deleteConfiguration() pairs the files of two configurations by this fixed order.
    std::string base = programDir + "Tablecrate" + std::to_string(n);
    files.push_back(base + ".ini");
    for (int d = 1; d <= kDisplayFiles; ++d) files.push_back(base + "D" + std::to_string(d) + ".ini");
    return files;
}

}  // namespace

TConfigurations::TConfigurations(std::string programDir) : programDir_(std::move(programDir)) {
    // The start choice: "LastConfiguration: n" and "AlwaysStart: 1"; anything else is
    // passed over.
    std::vector<std::string> startLines;
    if (readLines(programDir_ + kStartFileName, startLines))
        for (const std::string& line : startLines) {
            // The two prefixes are 19 and 13 characters long, so substr() leaves just the value.
            // The number is not checked against the list, which is not loaded yet; lastStarted()
            // does that.
            if (line.starts_with("LastConfiguration: "))
                lastStarted_ = static_cast<int>(leadingNumber(line.substr(19)));
            else if (line.starts_with("AlwaysStart: "))
                alwaysStart_ = line.substr(13) == "1";
        }
    const std::string path = programDir_ + kListFileName;
    std::error_code error;
    // No list file means no configurations yet. unreadable_ stays false, so the destructor creates
    // the file.
    if (!std::filesystem::exists(path, error)) return;
    // A list saved by an editor with lone CRs keeps its names apart.
    std::string content;
    if (readFileBytes(path, content, kMaxNameListFileBytes)) {
        names_ = splitLinesAnyEnd(content);
    } else {
        std::string reason = fileOpenError(path).what();
        names_.clear();
        unreadable_ = true;
        prompts().message(PromptKind::Warning, "",
                          displayText(formatText(tr(msg::RSconfigurationsUnreadable), {reason})),
                          PromptButtons::Ok);
    }
}

TConfigurations::~TConfigurations() {
    // After a failed read names_ is empty although the file may hold names; writing it unchanged
    // would wipe them.
    if (unreadable_ && !changed_) return;
    // An exception leaving a destructor would end the program, so both handlers only print.
    try {
        write();
    } catch (const std::exception& e) {
        std::cerr << "Tablecrate: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "Tablecrate: the configurations list could not be written." << std::endl;
    }
}

void TConfigurations::write() const {
    std::vector<std::string> lines;
    lines.reserve(names_.size());
    // Each name is copied, so replacing line breaks does not alter names_.
    for (std::string name : names_) {
        // one name per line: a line break inside a name would add a configuration
        for (char& c : name)
            if (c == '\r' || c == '\n') c = ' ';
        lines.push_back(std::move(name));
    }
    writeFileAtomic(programDir_ + kListFileName, joinLinesCrlf(lines));
}

std::string TConfigurations::currentConfigurationName(const std::string& configId) const {
    // The range is checked before the number becomes an index: with two names "2" gives names_[1],
    // while "0" and "3" give an empty string.
    long long number = leadingNumber(configId);
    if (number < 1 || number > static_cast<long long>(names_.size())) return {};
    return names_[static_cast<std::size_t>(number - 1)];
}

int TConfigurations::addConfiguration(const std::string& name) {
    // Duplicates are not looked for; a caller that wants to replace a name deletes it first, as
    // TFormConfig::ButtonCloseClick() does.
    names_.push_back(name);
    changed_ = true;
    return configurationCount();
}

int TConfigurations::findConfiguration(const std::string& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name)) return static_cast<int>(i);
    return -1;
}

void TConfigurations::deleteConfiguration(const std::string& name) {
    int position = findConfiguration(name);
    if (position < 0) return;
    // Taken before the erase, because the loop below must still reach the last old number.
    const int oldCount = configurationCount();
    names_.erase(names_.begin() + position);
    changed_ = true;

    const int n = position + 1;
    std::error_code error;
    // These files go first, or a display file of the deleted configuration would pass to a
    // successor that has none.
    for (const std::string& file : configurationFiles(programDir_, n)) std::filesystem::remove(file, error);

    // Later configurations move down by one; a file that is missing is simply skipped.
    for (int k = n + 1; k <= oldCount; ++k) {
        // Going upwards, each target number has been vacated by the step before: deleting 2 of 4
        // renames 3 to 2, then 4 to 3.
        std::vector<std::string> from = configurationFiles(programDir_, k);
        std::vector<std::string> to = configurationFiles(programDir_, k - 1);
        for (std::size_t f = 0; f < from.size(); ++f) {
            if (!std::filesystem::exists(from[f], error)) continue;
            std::filesystem::rename(from[f], to[f], error);
        }
    }

    // The start choice follows its configuration; a deleted one is forgotten.
    if (lastStarted_ >= n) {
        // Must run before lastStarted_ changes. For n = 2, a choice of 3 becomes 2, a choice of 2
        // becomes 0 with automatic start off, and 1 needs no write.
        if (lastStarted_ == n) alwaysStart_ = false;
        lastStarted_ = lastStarted_ == n ? 0 : lastStarted_ - 1;
        try {
            writeStartChoice();
        } catch (const std::exception& e) {
            std::cerr << "Tablecrate: " << e.what() << std::endl;
        }
    }
}

int TConfigurations::lastStarted() const {
    // The number read from the file may lie beyond the list; callers then get 0.
    return lastStarted_ >= 1 && lastStarted_ <= configurationCount() ? lastStarted_ : 0;
}

void TConfigurations::setStarted(int number, bool always) {
    if (number == lastStarted_ && always == alwaysStart_) return;
    lastStarted_ = number;
    alwaysStart_ = always;
    writeStartChoice();
}

void TConfigurations::writeStartChoice() const {
    // Both lines are written each time, in the form the constructor parses.
    writeFileAtomic(programDir_ + kStartFileName,
                    joinLinesCrlf({"LastConfiguration: " + std::to_string(lastStarted_),
                                   std::string("AlwaysStart: ") + (alwaysStart_ ? "1" : "0")}));
}

void TConfigurations::renameConfiguration(const std::string& oldName, const std::string& newName) {
    int position = findConfiguration(oldName);
    if (position < 0) return;
    // The position stays, so the start choice remains valid too.
    names_[static_cast<std::size_t>(position)] = newName;
    changed_ = true;
}

}  // namespace tc
