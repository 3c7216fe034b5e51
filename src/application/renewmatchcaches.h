// After a new database was written: the match caches remember identifications against
// the old one, so a cache whose database changed size is dropped, as the start of the
// program does with the sizes the configuration remembers.
#pragma once

namespace tc {

struct AppState;

// Deletes "Tablecrate.matches" / "Tablecrate.FPmatches" and empties the cache in memory
// when the size of "Tablecrate.dat" / "Tablecrate.FPdat" differs from the remembered one,
// takes the new sizes and writes them into the configuration file (when there is one).
void renewMatchCaches(AppState& state);

}  // namespace tc
