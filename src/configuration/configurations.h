// The named configurations: their list file and the renumbering of their files.
#pragma once

#include <string>
#include <vector>

namespace tc {

class TConfigurations {
public:
    // Reads programDir + "TablecrateConfigs.ini" when it exists.
    explicit TConfigurations(std::string programDir);
    // Writes the list file (an empty list gives an empty file).
    ~TConfigurations();
    TConfigurations(const TConfigurations&) = delete;
    TConfigurations& operator=(const TConfigurations&) = delete;

    void write() const;  // throws FileError
    int configurationCount() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& configurationNames() const { return names_; }
    std::string currentConfigurationName(const std::string& configId) const;
    int addConfiguration(const std::string& name);
    void deleteConfiguration(const std::string& name);
    void renameConfiguration(const std::string& oldName, const std::string& newName);

private:
    std::string programDir_;
    std::vector<std::string> names_;
};

}  // namespace tc
