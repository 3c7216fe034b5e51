// What the configuration file holds and the list of configurations: the settings record,
// the display type, the main font, the stored e-mail password and the sizes of the database
// files when the file was written.
#pragma once

#include <memory>
#include <string>

#include "configuration/configuration.h"
#include "core/fontspec.h"

namespace tc {

class TConfigurations;

// The e-mail password as the configuration file held it: the stored value (a protected
// block, or a text an earlier version stored in the clear) and the password it stands for
// (empty when the block cannot be opened with this user's key).
struct StoredPassword {
    std::string stored;
    std::string password;
};

struct ConfigurationStore {
    ConfigurationStore();
    ~ConfigurationStore();
    ConfigurationStore(const ConfigurationStore&) = delete;
    ConfigurationStore& operator=(const ConfigurationStore&) = delete;

    Configuration config;
    int displayType = 2;
    FontSpec mainFont;
    StoredPassword storedPassword;
    long long vpDatFileSize = 0;
    long long fpDatFileSize = 0;

    std::unique_ptr<TConfigurations> configurations;
};

}  // namespace tc
