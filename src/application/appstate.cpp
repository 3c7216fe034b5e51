/*
 * Gathers the settings that the collection's loads and the matching pass work from; each call
 * reads the state afresh, and the match settings add the configuration to the collection's.
 */
#include "application/appstate.h"

#include "configuration/configurations.h"
#include "matching/matches.h"

namespace tc {

AppState::AppState() = default;
AppState::~AppState() = default;

CollectionSettings AppState::collectionSettings() const {
    CollectionSettings settings;
    settings.programDir = programDir;
    settings.adminMode = adminMode;
    settings.editModeOn = editModeOn;
    settings.typeLists = typeLists;
    return settings;
}

MatchSettings AppState::matchSettings() const { return matchSettingsOf(collectionSettings(), config); }

}  // namespace tc
