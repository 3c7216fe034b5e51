// The import of the community's table database and the identification of file names by
// the words of the table names, on a synthetic database of 2,000 games with 4,000 table
// files (about 2.3 MB of JSON, with the fields and lengths of the published file).
// Budgets: the import (read, parse, build, write both databases) under 1 s; the
// identification of 4,000 file names well under the time a matching pass may take.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "matching/normalisedname.h"
#include "matching/progress.h"
#include "timing.h"
#include "vpsdb/vpsimport.h"

namespace {

const char* const kWords[] = {"Star",   "Attack",  "Mars",   "Family",  "Night",   "Space",
                              "Magic",  "Dragon",  "Castle", "Queen",   "Pirate",  "Rocket",
                              "Jungle", "Thunder", "Ghost",  "Racer",   "Galaxy",  "Wizard",
                              "Circus", "Knight",  "Mystic", "Volcano", "Cyclone", "Phoenix"};
const char* const kMakers[] = {"Bally",     "Williams", "Gottlieb", "Stern",
                               "Data East", "Sega",     "Zaccaria", "Original"};

std::string gameName(int i) {
    const int words = sizeof kWords / sizeof kWords[0];
    return std::string(kWords[i % words]) + " " + kWords[(i / words) % words] + " " + std::to_string(i);
}

std::string synthesiseDatabase(int games, int filesPerGame) {
    std::string json = "[\n";
    for (int i = 0; i < games; ++i) {
        const std::string id = "g" + std::to_string(i);
        json += i ? ",\n" : "";
        json += R"({"id":")" + id + R"(","name":")" + gameName(i) + R"(","manufacturer":")" + kMakers[i % 8] +
                R"(","year":)" + std::to_string(1960 + i % 64) +
                R"(,"type":"SS","theme":["Fantasy","Space"],"designers":["Someone Else"],)"
                R"("ipdbUrl":"https://www.ipdb.org/machine.cgi?id=)" +
                std::to_string(i) + R"(","updatedAt":1700000000000,"romFiles":[{"id":"r)" + id +
                R"(","version":"1.0"}],)"
                R"("b2sFiles":[{"id":"b)" +
                id + R"(","authors":["Artist"],"urls":[{"url":"https://example.org/b2s/)" + id +
                R"("}]}],"tableFiles":[)";
        for (int f = 0; f < filesPerGame; ++f) {
            json += f ? "," : "";
            json +=
                R"({"id":")" + id + "t" + std::to_string(f) + R"(","tableFormat":")" +
                (f == 1 && i % 4 == 0 ? "FP" : "VPX") + R"(","version":"1.)" + std::to_string(f) +
                R"(","authors":["Author )" + std::to_string(i % 97) +
                R"(","Helper"],"features":["SSF","FastFlips","nFozzy"],"comment":"A table file with the usual )"
                R"(comment length.","createdAt":1600000000000,"updatedAt":)" +
                std::to_string(1600000000000LL + f) +
                R"(,"urls":[{"url":"https://vpuniverse.example/files/)" + id + "/" + std::to_string(f) +
                R"("},{"url":"https://old.example/)" + id +
                R"(","broken":true}],)"
                R"("imgUrl":"https://img.example/)" +
                id + R"(.webp"})";
        }
        json += "]}";
    }
    return json + "\n]\n";
}

}  // namespace

int main() {
    using namespace tc;
    const int games = 2000;
    const std::string json = synthesiseDatabase(games, 2);
    const std::string dir = (std::filesystem::temp_directory_path() / "tablecrate-bench-vps/").string();
    std::filesystem::create_directories(dir);
    std::printf("synthetic database: %d games, %d table files, %.1f MB of JSON\n", games, games * 2,
                json.size() / 1e6);

    NoProgress progress;
    VpsImportCounts counts;
    // The directory is the benchmark's own: what an earlier run left there is replaced.
    const ReplaceQuestion replace = [](const std::vector<std::string>&) { return true; };
    // Each run imports into a database of the other size, so each writes and keeps a copy.
    const std::string other = synthesiseDatabase(games / 2, 2);
    double importMs = 1e300;
    for (int run = 0; run < 5; ++run) {
        importVpsDatabase(other, "vpsdb.json", dir, "", progress, replace);
        importMs = std::min(importMs, bench::best(1, [&] {
                                counts = importVpsDatabase(json, "vpsdb.json", dir, "", progress, replace);
                            }));
    }
    std::printf("  %d VP lines, %d FP lines\n", counts.vpLines, counts.fpLines);
    bench::report("import (parse, build, write, keep a dated copy)", importMs, 1000);

    // About the published file's size: more games, more files each.
    const std::string larger = synthesiseDatabase(2600, 3);
    const double largerMs =
        bench::best(3, [&] { importVpsDatabase(larger, "vpsdb.json", dir, "", progress, replace); });
    std::printf("larger database: 2600 games, 7800 table files, %.1f MB of JSON\n", larger.size() / 1e6);
    bench::report("import of the larger database", largerMs, 1000);
    importVpsDatabase(json, "vpsdb.json", dir, "", progress, replace);

    AppState state;
    state.programDir = dir;
    loadDatabases(state.collection, state.collectionSettings());
    NormalisedNameIndex index;
    NormalisedNameIndex fresh;
    const double buildMs = bench::best(1, [&] { fresh.build(state.vpDatabase); });
    bench::report("word index over the database", buildMs, 100);
    // The matching pass builds again after each take-over changed the database.
    const double rebuildMs = bench::best(5, [&] { index.build(state.vpDatabase); });
    bench::report("word index again (names known)", rebuildMs, 20);

    int identified = 0;
    const double findMs = bench::best(3, [&] {
        identified = 0;
        for (int i = 0; i < 4000; ++i) {
            std::string name = gameName(i % games);
            for (char& c : name)
                if (c == ' ') c = '_';
            if (index.find(name + "_v1." + std::to_string(i % 10) + ".vpx")) ++identified;
        }
    });
    std::printf("  %d of 4000 file names identified\n", identified);
    bench::report("identification of 4,000 file names", findMs, 500);
    std::filesystem::remove_all(dir);
    return 0;
}
