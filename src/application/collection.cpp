#include "application/collection.h"

#include <algorithm>

#include "application/appstate.h"
#include "core/favourites.h"
#include "matching/matches.h"
#include "matching/walkahead.h"
#include "platform/prompts.h"

namespace tc {

CollectionObserver::CollectionObserver(Collection& collection) : collection_(collection) {
    collection_.addObserver(this);
}

CollectionObserver::~CollectionObserver() { collection_.removeObserver(this); }

Collection::Collection(AppState& state) : state_(state) {}

Collection::~Collection() = default;

void Collection::addObserver(CollectionObserver* observer) { observers_.push_back(observer); }

void Collection::removeObserver(CollectionObserver* observer) { std::erase(observers_, observer); }

void Collection::aboutToChange() {
    // An observer may go away while it is told (a window closing): tell a copy.
    const std::vector<CollectionObserver*> observers = observers_;
    for (CollectionObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->collectionAboutToChange();
}

void Collection::changed() {
    const std::vector<CollectionObserver*> observers = observers_;
    for (CollectionObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->collectionChanged();
}

MatchResult Collection::reload(ProgressSink& progress) {
    aboutToChange();
    // The table directories are read while the databases load.
    walkAhead = startWalkAhead(state_.matchSettings());
    try {
        loadDatabases(*this, state_.collectionSettings());
        return matchAgain(progress);
    } catch (...) {
        walkAhead.reset();
        throw;
    }
}

void Collection::reloadDatabases() {
    aboutToChange();
    const CollectionSettings settings = state_.collectionSettings();
    loadDatabases(*this, settings);
    applyFavouritesAndRatings(*this, settings);
    changed();
}

MatchResult Collection::matchAgain(ProgressSink& progress) {
    MatchResult result = matchTables(*this, *this, state_.matchSettings(), progress);
    // What the pass learned is kept at once, not only when the program ends.
    writeMatchCaches();
    changed();
    return result;
}

void Collection::writeMatchCaches() {
    for (std::unique_ptr<TMatches>* cache : {&vpMatches, &fpMatches}) {
        if (!*cache) continue;
        try {
            (*cache)->write();
        } catch (const std::exception& failure) {
            prompts().error(failure.what());
        }
    }
}

void Collection::freeLists() {
    aboutToChange();
    tc::freeLists(*this, state_.collectionSettings());
}

void Collection::release() {
    aboutToChange();
    vpDatabase.clear();
    fpDatabase.clear();
    vpTables.clear();
    fpTables.clear();
    vpMatches.reset();
    fpMatches.reset();
}

void Collection::forgetMatches(Family family) {
    TMatches* matches = family == Family::FuturePinball ? fpMatches.get() : vpMatches.get();
    if (matches) matches->clearMatches();
}

void Collection::openMatchCaches() {
    vpMatches = std::make_unique<TMatches>(state_.programDir, Family::VisualPinball);
    fpMatches = std::make_unique<TMatches>(state_.programDir, Family::FuturePinball);
}

}  // namespace tc
