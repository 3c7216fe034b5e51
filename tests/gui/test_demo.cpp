// The demo collection: the generator writes a database that loads, CRC entries that are
// the CRCs of the table files written, real compound files with table information,
// pictures and rules, and a configuration that points at the demo tables; it leaves
// unchanged files and a user's own configuration alone.
#include <gsf/gsf.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <set>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/atomicfile.h"
#include "core/fields.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "core/tablefile.h"
#include "core/text.h"
#include "demodata.h"
#include "editing/edit.h"
#include "gui/helpers/guitest.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "matching/crc.h"
#include "support/scriptedprompts.h"

namespace {

// The bytes of a stream in a storage of a compound file; none when one of them is missing.
std::optional<std::string> streamOf(const std::string& file, const char* storage, const char* stream) {
    // Must be null before it is handed to a GLib-style call. A failed first open returns at once,
    // so the second open also gets it null.
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(file.c_str(), &error);
    if (!input) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    std::optional<std::string> result;
    GsfInfile* root = gsf_infile_msole_new(input, &error);
    if (root) {
        GsfInput* dir = gsf_infile_child_by_name(root, storage);
        // The name may belong to a plain stream and not to a storage; only a storage can be
        // searched for a child.
        if (dir && GSF_IS_INFILE(dir)) {
            GsfInput* child = gsf_infile_child_by_name(GSF_INFILE(dir), stream);
            if (child) {
                const gsf_off_t size = gsf_input_size(child);
                std::string bytes(static_cast<std::size_t>(size), '\0');
                // An empty stream gives an empty string without a read, so it differs from a
                // missing one. A failed read leaves the result unset.
                if (size == 0 || gsf_input_read(child, size, reinterpret_cast<guint8*>(bytes.data())))
                    result = bytes;
                g_object_unref(child);
            }
        }
        // Every object obtained above is released here, the inner ones first, whether or not the
        // stream was found.
        if (dir) g_object_unref(dir);
        g_object_unref(root);
    }
    if (error) g_error_free(error);
    g_object_unref(input);
    return result;
}

// UTF-16LE as the table information readers take it: zero bytes dropped.
std::string withoutZeros(const std::string& bytes) {
    // Enough for plain ASCII text: "2.0" is stored as 32 00 2E 00 30 00 and comes out as the three
    // characters. A character whose high byte is not zero would keep both bytes.
    std::string text;
    for (char c : bytes)
        if (c != '\0') text += c;
    return text;
}

}  // namespace

// The tests share one demo collection, written once by initTestCase. Qt Test runs the slots in the
// order they are declared, and the last one overwrites the configuration and the list of names
// that earlier ones check, so it has to stay last.
class TestDemo : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Ends in a slash, because paths are made by simply appending file names to it.
    std::string programDir_;
    // What the generator says it wrote; the tests hold it against the files and the loaded
    // databases.
    tc::demo::DemoSummary summary_;

private slots:
    // gsf_init comes before any use of streamOf. The player path passed to the generator lies
    // inside the program directory, which is what lets the configuration name it relatively.
    void initTestCase() {
        gsf_init();
        programDir_ = dir_.path().toStdString() + "/";
        summary_ = tc::demo::writeDemoCollection(programDir_, programDir_ + "demo-player");
    }

    // Loads both databases and compares their sizes with the generator's own counts, so an entry
    // lost in loading shows up. The rest checks variety: types, companies, several versions of one
    // table and the two special field values.
    void theDatabaseLoadsWithSomeFortyTables() {
        tc::AppState state;
        state.programDir = programDir_;
        tc::loadDatabases(state.collection, state.collectionSettings());
        QCOMPARE(static_cast<int>(state.vpDatabase.size()), summary_.vpEntries);
        QCOMPARE(static_cast<int>(state.fpDatabase.size()), summary_.fpEntries);
        QVERIFY(summary_.vpEntries + summary_.fpEntries >= 40);

        std::set<std::string> companies;
        std::set<std::string> types;
        // Counts the entries that share a name; "Space Ranger" has to appear three times.
        std::map<std::string, int> versions;
        bool unknownField = false;
        bool noneField = false;
        for (const tc::TableRecord& entry : state.vpDatabase) {
            companies.insert(entry.company);
            types.insert(entry.tabletype);
            ++versions[entry.name];
            // Looks for one "?" and one "-" in any of these three fields over the whole database.
            // The picture test passes over both values, as neither is a file name.
            for (const std::string* field : {&entry.authors, &entry.rulesname, &entry.pictures[0]}) {
                unknownField |= *field == "?";
                noneField |= *field == "-";
            }
        }
        // Companies may come from either database, while the table types below are looked for in
        // the Visual Pinball one only.
        for (const tc::TableRecord& entry : state.fpDatabase) companies.insert(entry.company);
        for (const char* type :
             {"Computer Game Remake", "Historic", "Non Pinball Game", "Original", "VPinMame"})
            QVERIFY2(types.count(type), type);
        // every company of the edit dialog's list
        for (const std::string& company : tc::companyChoices())
            QVERIFY2(companies.count(company), company.c_str());
        QCOMPARE(versions["Space Ranger"], 3);
        QVERIFY(unknownField);
        QVERIFY(noneField);
    }

    void linesHaveTheShapeOfTheDatabaseFiles() {
        std::vector<std::string> vp;
        std::vector<std::string> fp;
        std::string raw;
        QVERIFY(tc::readLines(programDir_ + "Tablecrate.dat", vp));
        QVERIFY(tc::readLines(programDir_ + "Tablecrate.FPdat", fp));
        QVERIFY(tc::readFileBytes(programDir_ + "Tablecrate.dat", raw));
        QVERIFY(raw.find("\r\n") != std::string::npos);
        // The first line feed must directly follow the first carriage return: for "ab\r\n" the
        // positions are 3 and 2. A bare line feed before that point would make the two sides
        // differ.
        QVERIFY(raw.find('\n') == raw.find("\r\n") + 1);
        // Eleven separators make twelve fields in a line here, and nine make ten fields in the
        // other file. The numbers are long to match the type std::count returns, as QCOMPARE wants
        // equal types.
        for (const std::string& line : vp) QCOMPARE(std::count(line.begin(), line.end(), '\\'), 11L);
        for (const std::string& line : fp) QCOMPARE(std::count(line.begin(), line.end(), '\\'), 9L);
    }

    // A search name can be either the CRC text of a file or a piece of a file name. Each file
    // listed in crcFiles must be found by its CRC; each remaining one must not be, and is then
    // sorted by whether a search name occurs in its file name.
    void crcEntriesAreTheCrcsOfTheFilesWritten() {
        tc::AppState state;
        state.programDir = programDir_;
        tc::loadDatabases(state.collection, state.collectionSettings());
        std::set<std::string> searchnames;
        for (const tc::TableRecord& entry : state.vpDatabase) searchnames.insert(entry.searchname);
        for (const tc::TableRecord& entry : state.fpDatabase) searchnames.insert(entry.searchname);
        QVERIFY(summary_.crcFiles.size() >= 5);
        bool fpByCrc = false;
        for (const std::string& file : summary_.crcFiles) {
            QVERIFY2(searchnames.count(tc::fileCrcText(file)), file.c_str());
            // The length check keeps size() - 4 from wrapping round on a very short name.
            fpByCrc |= file.size() > 4 && file.substr(file.size() - 4) == ".fpt";
        }
        QVERIFY(fpByCrc);
        // the other table files are known by a search name in their file name, or not at all
        int bySearchName = 0;
        int unknown = 0;
        for (const std::string& file : summary_.tableFiles) {
            if (std::find(summary_.crcFiles.begin(), summary_.crcFiles.end(), file) !=
                summary_.crcFiles.end())
                continue;
            // Without this, a table meant to be recognised by its name could be found by its CRC
            // and the case would go untested.
            QVERIFY2(!searchnames.count(tc::fileCrcText(file)), file.c_str());
            bool named = false;
            // An empty search name is ruled out before its first character is read. Names that
            // begin with '$' are not tried against file names.
            for (const std::string& searchname : searchnames)
                named |= !searchname.empty() && searchname[0] != '$' &&
                         tc::containsText(searchname, tc::fileNameOf(file));
            (named ? bySearchName : unknown)++;
        }
        // Lower limits, so tables can be added to the demo without touching the test while both
        // kinds stay covered.
        QVERIFY(bySearchName >= 5);
        QVERIFY(unknown >= 3);
    }

    // Opens every table file with streamOf. Future Pinball files are checked for their data stream
    // only; the others need a version stream and may carry table information.
    void tableFilesAreCompoundFilesWithTableInformation() {
        int withInfo = 0;
        for (const std::string& file : summary_.tableFiles) {
            const bool fp = tc::familyOfTableFile(file) == tc::Family::FuturePinball;
            if (fp) {
                std::optional<std::string> data = streamOf(file, "Future Pinball", "Table Data");
                QVERIFY2(data && data->size() > 8, file.c_str());
                continue;
            }
            QVERIFY2(streamOf(file, "GameStg", "Version"), file.c_str());
            // Information is optional, but a file with a table name must have the author and
            // version too. The count afterwards makes sure that enough files took this path.
            if (std::optional<std::string> name = streamOf(file, "TableInfo", "TableName")) {
                // UTF-16 uses two bytes for each unit, so an odd length would mean a cut or
                // wrongly encoded name.
                QVERIFY(name->size() % 2 == 0);
                QVERIFY(!withoutZeros(*name).empty());
                QVERIFY(streamOf(file, "TableInfo", "AuthorName"));
                QVERIFY(streamOf(file, "TableInfo", "TableVersion"));
                ++withInfo;
            }
        }
        QVERIFY(withInfo >= 10);
        const std::string spaceRanger = programDir_ + tc::demo::kDemoTableDir + "Space Ranger v2.0.vpx";
        QCOMPARE(withoutZeros(*streamOf(spaceRanger, "TableInfo", "TableName")), std::string("Space Ranger"));
        QCOMPARE(withoutZeros(*streamOf(spaceRanger, "TableInfo", "TableVersion")), std::string("2.0"));
        // the unknown table carries its screenshot, and one table has no information at all
        const std::string garage = programDir_ + tc::demo::kDemoTableDir + "Garage Band Blues.vpx";
        // The stream must exist before it is decoded; fromData gives a null image when the bytes
        // are not a picture it can read.
        std::optional<std::string> shot = streamOf(garage, "TableInfo", "Screenshot");
        QVERIFY(shot);
        QVERIFY(!QImage::fromData(QByteArray::fromStdString(*shot), "JPG").isNull());
        QVERIFY(!streamOf(programDir_ + tc::demo::kDemoTableDir + "Untitled Table.vpt", "TableInfo",
                          "TableName"));
    }

    // Follows the picture names in the database to files on disk, then checks a few fixed files,
    // among them one beside the tables and some in the separate Future Pinball directories.
    void picturesAndRulesAreWhereThePreviewLooks() {
        tc::AppState state;
        state.programDir = programDir_;
        tc::loadDatabases(state.collection, state.collectionSettings());
        int screenshots = 0;
        for (const tc::TableRecord& entry : state.vpDatabase) {
            const std::string& shot = entry.pictures[0];
            // Empty, "?" and "-" name no file, so there is nothing to look for.
            if (shot.empty() || shot == "?" || shot == "-") continue;
            const bool found = tc::fileExists(programDir_ + "Screenshots/" + shot) ||
                               tc::fileExists(programDir_ + tc::demo::kDemoTableDir + shot);
            QVERIFY2(found, shot.c_str());
            ++screenshots;
        }
        // Keeps the loop from passing merely because no entry named a picture.
        QVERIFY(screenshots >= 15);
        // A missing or unreadable file gives a null image of size 0 x 0, so this one comparison
        // covers existence, decoding and size.
        QImage shot(QString::fromStdString(programDir_ + "Screenshots/SpaceRanger.jpg"));
        QCOMPARE(shot.size(), QSize(640, 480));
        QVERIFY(tc::fileExists(programDir_ + "FPScreenshots/RoboArena.jpg"));
        QVERIFY(tc::fileExists(programDir_ + "Flyers/SpaceRangerFlyer1.jpg"));
        QVERIFY(tc::fileExists(programDir_ + tc::demo::kDemoTableDir + "LuckyHorseshoeFlyer.jpg"));
        for (const char* rules : {"Rules/SpaceRanger.txt", "Rules/NeonNights.rtf",
                                  "Rules/CastleSiege rules.jpg", "FPRules/RoboArena.txt"})
            QVERIFY2(tc::fileExists(programDir_ + rules), rules);
        std::string rtf;
        QVERIFY(tc::readFileBytes(programDir_ + "Rules/NeonNights.rtf", rtf));
        // rfind with position 0 looks only at the start of the text, which makes this a test for
        // the RTF signature as a prefix.
        QVERIFY(rtf.rfind("{\\rtf1", 0) == 0);
    }

    void theConfigurationShowsTheDemoTables() {
        std::vector<std::string> names;
        QVERIFY(tc::readLines(programDir_ + "TablecrateConfigs.ini", names));
        QCOMPARE(names, std::vector<std::string>{"Demo Collection"});

        tc::AppState state;
        state.programDir = programDir_;
        state.vpDatFileSize = tc::fileSizeOf(programDir_ + "Tablecrate.dat");
        state.fpDatFileSize = tc::fileSizeOf(programDir_ + "Tablecrate.FPdat");
        QVERIFY(tc::loadConfig(state));
        // The paths come back absolute although the file holds them relative to the program
        // directory, as the next test shows: loading puts the directory in front.
        QCOMPARE(state.config.vpPath, programDir_ + "demo-player");
        QCOMPARE(state.config.fpPath, std::string());
        QCOMPARE(state.config.tableDirs, std::vector<std::string>{programDir_ + tc::demo::kDemoTableDir});
        QCOMPARE(state.displayType, 2);  // the compact grid
        QVERIFY(state.config.killAfterPlay);
        QVERIFY(!state.config.noRecursion);
    }

    void aCopiedProgramDirectoryPlaysItsOwnFiles() {
        // The configuration names the program directory's own files relatively: a copy of
        // the directory scans and plays its own tables, not the original's.
        std::string content;
        QVERIFY(tc::readFileBytes(programDir_ + "Tablecrate1.ini", content));
        QVERIFY(content.find(programDir_) == std::string::npos);
        QTemporaryDir copyDir;
        const std::string copy = copyDir.path().toStdString() + "/";
        // Copies the contents into the existing empty directory; without the recursive option the
        // files in the subdirectories would be left behind.
        std::filesystem::copy(programDir_, copy, std::filesystem::copy_options::recursive);
        tc::ScriptedPrompts prompts;
        tc::PromptsScope scope(prompts);
        tc::Application app(copy, {});
        app.formMain->show();
        // Runs the event loop until the title reports the tables, so the state is not examined
        // before the scan has finished.
        QTRY_VERIFY(app.formMain->windowTitle().contains("tables shown"));
        QCOMPARE(app.state.config.vpPath, copy + "demo-player");
        QCOMPARE(app.state.config.tableDirs, std::vector<std::string>{copy + tc::demo::kDemoTableDir});
        QVERIFY(!app.state.vpTables.empty());
        // A path that still led to the first directory would not begin with the copy's own path.
        for (const tc::TableRecord& table : app.state.vpTables)
            QVERIFY2(table.filepath.rfind(copy, 0) == 0, table.filepath.c_str());
        app.formMain->close();
        // Read again after the window has closed: the paths were absolute in memory, and the file
        // must still name the player relatively. The line ends on both sides pin the whole line.
        QVERIFY(tc::readFileBytes(copy + "Tablecrate1.ini", content));
        QVERIFY(content.find("\r\nVPPath: ./demo-player\r\n") != std::string::npos);
    }

    // Puts a user's own configuration and list of names in place of the generated ones, then runs
    // the generator over the same directory again.
    void aSecondRunChangesNothingAndKeepsTheUsersConfiguration() {
        const std::string config = programDir_ + "Tablecrate1.ini";
        tc::writeFileAtomic(config, "302\r\nVPPath: /usr/local/bin/VPinballX\r\n");
        tc::writeFileAtomic(programDir_ + "TablecrateConfigs.ini", "Mine\r\n");
        tc::demo::DemoSummary again = tc::demo::writeDemoCollection(programDir_, programDir_ + "demo-player");
        // Zero covers both promises: unchanged demo files are not written again, and neither are
        // the two files that now differ from what the generator first wrote.
        QCOMPARE(again.filesWritten, 0);
        std::string content;
        QVERIFY(tc::readFileBytes(config, content));
        QCOMPARE(content, std::string("302\r\nVPPath: /usr/local/bin/VPinballX\r\n"));

        // a removed demo file comes back
        QVERIFY(std::filesystem::remove(programDir_ + "Screenshots/SpaceRanger.jpg"));
        // Exactly one file is written, the picture just removed; everything else still counts as
        // present.
        QCOMPARE(tc::demo::writeDemoCollection(programDir_, programDir_ + "demo-player").filesWritten, 1);
    }
};

TABLECRATE_GUI_TEST(TestDemo)
#include "test_demo.moc"
