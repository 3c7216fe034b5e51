/*
 * Gives unique_ptr a complete TConfigurations, which the header only declares, to destroy.
 */
#include "application/configurationstore.h"

#include "configuration/configurations.h"

namespace tc {

ConfigurationStore::ConfigurationStore() = default;
ConfigurationStore::~ConfigurationStore() = default;

}  // namespace tc
