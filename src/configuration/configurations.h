// The named configurations: their list file, the renumbering of their files, and which one
// the program starts with.
#pragma once

#include <string>
#include <vector>

namespace tc {

class TConfigurations {
public:
    // Reads programDir + "TablecrateConfigs.ini" when it exists.
    explicit TConfigurations(std::string programDir);
    // Writes the list file (an empty list gives an empty file). A list file that existed
    // but could not be read is left alone unless the list was changed since. Errors are
    // printed on standard error, never thrown.
    ~TConfigurations();
    TConfigurations(const TConfigurations&) = delete;
    TConfigurations& operator=(const TConfigurations&) = delete;

    void write() const;  // throws FileError
    int configurationCount() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& configurationNames() const { return names_; }
    // The name of configuration configId (1-based decimal); empty when there is none.
    std::string currentConfigurationName(const std::string& configId) const;
    // Appends the name; returns the new count, the new configuration's number.
    int addConfiguration(const std::string& name);
    // Removes the first name equal without regard to case, deletes its files and gives
    // the files of every later configuration the number one lower.
    void deleteConfiguration(const std::string& name);
    // Replaces the first name equal to oldName without regard to case; files keep their
    // numbers.
    void renameConfiguration(const std::string& oldName, const std::string& newName);
    // Position of the first name equal without regard to case, -1 when there is none.
    int findConfiguration(const std::string& name) const;

    // The configuration started last (its number; 0 when none is known) and whether the
    // program starts it without asking. Kept in "TablecrateStart.ini", written at once when
    // they change (throws FileError); a deletion moves the number with the renumbering.
    int lastStarted() const;
    bool alwaysStartLast() const { return alwaysStart_ && lastStarted() > 0; }
    void setStarted(int number, bool always);
    void setAlwaysStartLast(bool always) { setStarted(lastStarted_, always); }

private:
    void writeStartChoice() const;

    std::string programDir_;
    std::vector<std::string> names_;
    bool unreadable_ = false;  // the list file exists but could not be read
    bool changed_ = false;
    int lastStarted_ = 0;
    bool alwaysStart_ = false;
};

}  // namespace tc
