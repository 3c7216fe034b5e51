/*
 * Builds the settings of a matching pass from a collection and the program's configuration;
 * checksumsLater keeps its default of false unless the caller sets it.
 */
#include "matching/matchsettings.h"

#include "configuration/configuration.h"

namespace tc {

MatchSettings matchSettingsOf(const CollectionSettings& collection, const Configuration& config) {
    MatchSettings settings;
    settings.collection = collection;
    settings.tableDirs = config.tableDirs;
    settings.noRecursion = config.noRecursion;
    settings.rulesDir = config.rulesDir;
    settings.suppressExtraction = config.suppressExtraction;
    return settings;
}

}  // namespace tc
