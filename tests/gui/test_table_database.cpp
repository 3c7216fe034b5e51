// The table database commands of the System menu, run through their menu items on the
// real main window: an import from a file and a download from a real HTTP server on
// 127.0.0.1; and the table's VPS links in the table information dialog.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "editing/gui/formedit.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "matching/crc.h"
#include "matching/matches.h"
#include "model/compound_writer.h"  // the libgsf writer of the model tests
#include "support/httpserver.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"
#include "tablefiles/gui/formtableinfo.h"
#include "tablefiles/gui/imageconvert_qt.h"
#include "vpsdb/gui/vpslinkspanel.h"
#include "vpsdb/vpsimport.h"

using tc::test::child;

using namespace tc;

namespace {

// Two games for the three table files of NewUser, so Mystery.vpt stays unknown. Attack from Mars
// has a download address and an IPDB address, which the links test expects in the dialog. The
// Addams Family has neither.
const char* kDatabase =
    "[\n"
    " {\"id\":\"afm\",\"name\":\"Attack from "
    "Mars\",\"manufacturer\":\"Bally\",\"year\":1995,\"type\":\"SS\",\"romFiles\":[{\"id\":\"r\"}],\n"
    "  \"ipdbUrl\":\"https://www.ipdb.org/machine.cgi?id=3781\",\n"
    "  "
    "\"tableFiles\":[{\"id\":\"f1\",\"tableFormat\":\"VPX\",\"version\":\"2.0\",\"authors\":[\"VPW\"],"
    "\"updatedAt\":2,\n"
    "                 \"urls\":[{\"url\":\"https://example.org/afm\"}]}]},\n"
    " {\"id\":\"taf\",\"name\":\"The Addams "
    "Family\",\"manufacturer\":\"Bally\",\"year\":1992,\"type\":\"SS\",\"romFiles\":[{\"id\":\"r\"}],\n"
    "  "
    "\"tableFiles\":[{\"id\":\"f2\",\"tableFormat\":\"VPX\",\"version\":\"1.0\",\"authors\":[\"Someone\"]}]}"
    "\n"
    "]\n";

// A program directory of a new user: empty databases, a configuration with one table
// directory holding files named as downloaded.
struct NewUser {
    // Tests declare the NewUser before the Application, so the directory outlives the program that
    // works in it.
    test::TempDir dir;
    NewUser() {
        dir.write("Tablecrate.dat", "");
        dir.write("Tablecrate.FPdat", "");
        for (const char* name : {"Attack_From_Mars_1.1.vpt", "Addams Family, The.vpt", "Mystery.vpt"})
            dir.write(std::string("tables/") + name, std::string("table file ") + name);
        // The configuration goes through the program's own saveConfig, so an Application started
        // on this directory finds it as a saved one.
        AppState state;
        state.programDir = dir.path();
        state.displayType = 0;  // simple list
        state.config.vpPath = "/opt/vpx/VPinballX_GL";
        state.config.tableDirs = {dir / "tables/"};
        saveConfig(state);
    }
};

// Finds the item by its object name, not by its label. findChild yields null when the menu has no
// such item, so a caller has to check the result or rely on the item being there.
QAction* menuItem(Application& app, const char* name) {
    return child<QMenu>(app.formMain, "menuSystem")->findChild<QAction*>(QString::fromLatin1(name));
}

// Compares the bare name without the version, so "Attack from Mars" finds the entry listed as
// "Attack from Mars 1.1". The first match wins, and null means that no entry has the name.
TableNode* foundEntry(const TableList& list, const std::string& name) {
    for (TableNode* node = list.first(); node; node = node->next)
        if (node->info.name == name) return node;
    return nullptr;
}

// Keeps the order on screen, so comparing the result checks the sorting of the list as well as its
// texts.
QStringList rows(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

}  // namespace

// Each test creates a program directory, the scripted prompts and the modal answers before the
// Application, so that no dialog of the program can wait for a person. It then triggers a menu
// item and checks three things: the prompts recorded in shown, the files on disk and the table
// list. Clearing shown after the start makes its entries count from the command under test.
class TestTableDatabase : public QObject {
    Q_OBJECT

private slots:
    void init() {}

    void importFromAFileIdentifiesTheTables() {
        NewUser user;
        const std::string json = user.dir.write("download/vpsdb.json", kDatabase);
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        Application app(user.dir.path(), {});
        app.FormShow();
        // Before the import the tables go by their file names without the extension.
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")),
                 (QStringList{"Addams Family, The", "Attack_From_Mars_1.1", "Mystery"}));

        // The items stand in the System menu before its separator.
        QList<QAction*> items = child<QMenu>(app.formMain, "menuSystem")->actions();
        QAction* import = menuItem(app, "menuItemImportTableDatabase");
        QAction* update = menuItem(app, "menuItemUpdateTableDatabase");
        // Checked before use, because menuItem returns null for a missing item.
        QVERIFY(import && update);
        QCOMPARE(import->text(), QStringLiteral("Import Table Database..."));
        QCOMPARE(update->text(), QStringLiteral("Update Table Database"));
        // The update item has to stand directly before the separator N1.
        QVERIFY(items.indexOf(update) == items.indexOf(child<QAction>(app.formMain, "N1")) - 1);

        // Answers the file dialog of the command with this path.
        prompts.texts = {json};
        prompts.shown.clear();
        import->trigger();
        // Attack from Mars keeps the 1.1 of its file name although the database lists 2.0. The
        // Addams file has no version in its name and takes 1.0 from the database. Its new name
        // starts with "The", so it moves to the end.
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")),
                 (QStringList{"Attack from Mars 1.1", "Mystery", "The Addams Family 1.0"}));
        // The open dialog comes first and the result message second.
        QCOMPARE(prompts.shown.size(), size_t(2));
        QCOMPARE(prompts.shown[0].what, std::string("open"));
        QCOMPARE(prompts.shown[0].title, std::string("Import Table Database"));
        QVERIFY(prompts.shown[1].text.find("2 games imported") == 0);
        // Every busy state the import entered has been left again.
        QCOMPARE(prompts.busyDepth, 0);
        // An empty database is nothing to keep; the identification is remembered like a
        // search-name match.
        QVERIFY(datedBackups(user.dir / "Tablecrate.dat").empty());
        // The match store is destroyed before its file is read, so nothing it may still hold back
        // is missed.
        app.state.vpMatches.reset();
        // The doubled backslashes stand for single ones, which separate file name, table name and
        // version in the line.
        QVERIFY(test::TempDir::readFile(user.dir / "Tablecrate.matches")
                    .find("Attack_From_Mars_1.1.vpt\\Attack from Mars\\1.1\\") != std::string::npos);
    }

    void aDamagedFileIsReportedAndChangesNothing() {
        NewUser user;
        const std::string json = user.dir.write("vpsdb.json", "[{\"id\":1,\n\"name\": }]");
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        Application app(user.dir.path(), {});
        app.FormShow();
        prompts.texts = {json};
        prompts.shown.clear();
        menuItem(app, "menuItemImportTableDatabase")->trigger();
        QCOMPARE(prompts.shown.size(), size_t(2));
        QCOMPARE(prompts.shown[1].kind, PromptKind::Error);
        QVERIFY2(prompts.shown[1].text.find("vpsdb.json, line 2, column ") == 0,
                 prompts.shown[1].text.c_str());
        QCOMPARE(test::TempDir::readFile(user.dir / "Tablecrate.dat"), std::string());
        // No backup either, since a dated copy belongs to a replacement and none took place.
        QVERIFY(datedBackups(user.dir / "Tablecrate.dat").empty());
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")),
                 (QStringList{"Addams Family, The", "Attack_From_Mars_1.1", "Mystery"}));
    }

    void theWindowAsksBeforeReplacingADatabaseItDidNotWrite() {
        NewUser user;
        // One record of the database, with fields separated by backslashes and ended by CR LF. It
        // names Mystery with version 1.0, which is why the list below shows "Mystery 1.0".
        const std::string own = "Mystery\\1.0\\Mystery\\Me\\2001\\Me\\Original\\?\\?\\y\\\\\r\n";
        user.dir.write("Tablecrate.dat", own);
        const std::string json = user.dir.write("vpsdb.json", kDatabase);
        // Valid JSON without any game, so the refusal comes from the empty result and not from a
        // parse error.
        const std::string empty = user.dir.write("empty.json", "[]");
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        Application app(user.dir.path(), {});
        app.FormShow();
        const QStringList before{"Addams Family, The", "Attack_From_Mars_1.1", "Mystery 1.0"};
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")), before);

        // A file that yields no game: refused, nothing asked, nothing changed.
        prompts.texts = {empty};
        prompts.shown.clear();
        menuItem(app, "menuItemImportTableDatabase")->trigger();
        QCOMPARE(prompts.shown.size(), size_t(2));
        QCOMPARE(prompts.shown[1].kind, PromptKind::Error);
        QVERIFY2(prompts.shown[1].text.find("empty.json holds no game") == 0, prompts.shown[1].text.c_str());
        QCOMPARE(test::TempDir::readFile(user.dir / "Tablecrate.dat"), own);

        // The user's own database: asked, and No keeps it.
        prompts.texts = {json};
        prompts.answers = {PromptResult::No};
        prompts.shown.clear();
        menuItem(app, "menuItemImportTableDatabase")->trigger();
        // Only the file dialog and the question. After No there is no result message.
        QCOMPARE(prompts.shown.size(), size_t(2));
        QCOMPARE(prompts.shown[1].kind, PromptKind::Question);
        QVERIFY2(
            prompts.shown[1].text.find("\"Tablecrate.dat\" holds a database not written by an import") == 0,
            prompts.shown[1].text.c_str());
        QCOMPARE(test::TempDir::readFile(user.dir / "Tablecrate.dat"), own);
        QVERIFY(datedBackups(user.dir / "Tablecrate.dat").empty());
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")), before);

        // Yes replaces it and keeps a dated copy.
        prompts.texts = {json};
        prompts.answers = {PromptResult::Yes};
        prompts.shown.clear();
        menuItem(app, "menuItemImportTableDatabase")->trigger();
        // Yes adds a third prompt, the result, after the file dialog and the question.
        QCOMPARE(prompts.shown.size(), size_t(3));
        QCOMPARE(prompts.shown[1].kind, PromptKind::Question);
        QVERIFY(prompts.shown[2].text.find("2 games imported") == 0);
        const std::vector<std::string> backups = datedBackups(user.dir / "Tablecrate.dat");
        QCOMPARE(backups.size(), size_t(1));
        // The copy must equal the old database byte for byte.
        QCOMPARE(test::TempDir::readFile(backups[0]), own);
        // Mystery loses its 1.0, because the database that knew the table has been replaced.
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")),
                 (QStringList{"Attack from Mars 1.1", "Mystery", "The Addams Family 1.0"}));

        // The database the import wrote is replaced without a question.
        prompts.texts = {json};
        prompts.answers.clear();
        prompts.shown.clear();
        menuItem(app, "menuItemImportTableDatabase")->trigger();
        // The same file once more, and the result follows the file dialog directly.
        QCOMPARE(prompts.shown.size(), size_t(2));
        QCOMPARE(prompts.shown[1].kind, PromptKind::Information);
    }

    void updateDownloadsFromTheConfiguredAddressOnlyWhenChanged() {
        NewUser user;
        test::TempDir site;
        site.write("db/vpsdb.json", kDatabase);
        // The time stamp lies beside the database on the server. The configuration names only
        // vpsdb.json, yet the stamp has to turn up in Tablecrate.vpsupdated below.
        site.write("db/lastUpdated.json", "1700000000000");
        test::LocalHttpServer server(site.path(), user.dir.path());
        QVERIFY(server.port() > 0);
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        // the download's progress dialog closes by itself
        test::ModalAnswers modal([](QWidget* window) {
            // Any other modal window is closed at once. The download dialog must be left alone,
            // because closing it cancels the download.
            if (window->objectName() != "FormDownload") window->close();
        });
        Application app(user.dir.path(), {});
        app.FormShow();
        // Set on the running program, since the address contains the port of the server started
        // above.
        app.state.config.vpsDatabaseUrl = server.url("/db/vpsdb.json");

        prompts.shown.clear();
        menuItem(app, "menuItemUpdateTableDatabase")->trigger();
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")),
                 (QStringList{"Attack from Mars 1.1", "Mystery", "The Addams Family 1.0"}));
        // A single message, as this command has no file to ask for.
        QCOMPARE(prompts.messages().size(), size_t(1));
        QVERIFY(prompts.messages()[0].find("2 games imported") == 0);
        // The stamp is stored exactly as served, which lets the next run tell whether anything
        // changed.
        QCOMPARE(test::TempDir::readFile(user.dir / "Tablecrate.vpsupdated"), std::string("1700000000000"));
        // the configuration remembers the new database size: the next start keeps the cache
        QVERIFY(test::TempDir::readFile(user.dir / "Tablecrate1.ini")
                    .find("VPDatFileSize: " + std::to_string(fileSizeOf(user.dir / "Tablecrate.dat"))) !=
                std::string::npos);

        prompts.shown.clear();
        // The site still serves the same stamp, so the second run only reports that the database
        // is up to date.
        menuItem(app, "menuItemUpdateTableDatabase")->trigger();
        QCOMPARE(prompts.messages().size(), size_t(1));
        QVERIFY(prompts.messages()[0].find("up to date") != std::string::npos);

        // A failed download changes nothing.
        const std::string before = test::TempDir::readFile(user.dir / "Tablecrate.dat");
        // The server is the same but has no file at this path, so the request fails although the
        // connection works.
        app.state.config.vpsDatabaseUrl = server.url("/elsewhere/vpsdb.json");
        prompts.shown.clear();
        menuItem(app, "menuItemUpdateTableDatabase")->trigger();
        QCOMPARE(prompts.shown.size(), size_t(1));
        QCOMPARE(prompts.shown[0].kind, PromptKind::Error);
        // The error has to name the address that failed.
        QVERIFY(prompts.shown[0].text.find("/elsewhere/vpsdb.json") != std::string::npos);
        QCOMPARE(test::TempDir::readFile(user.dir / "Tablecrate.dat"), before);
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")),
                 (QStringList{"Attack from Mars 1.1", "Mystery", "The Addams Family 1.0"}));
    }

    void closingTheProgressDialogCancelsTheDownload() {
        NewUser user;
        // A stalling server keeps the download from finishing, so its dialog is still open when
        // the modal answers close it.
        test::LocalHttpServer silent(user.dir.path(), user.dir.path(), test::LocalHttpServer::Stall);
        QVERIFY(silent.port() > 0);
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        Application app(user.dir.path(), {});
        app.FormShow();
        app.state.config.vpsDatabaseUrl = silent.url("/db/vpsdb.json");
        prompts.shown.clear();
        // Drops the windows recorded during the start, so that what is seen afterwards comes from
        // the update.
        modal.forget();
        menuItem(app, "menuItemUpdateTableDatabase")->trigger();
        QCOMPARE(modal.seen.back(), std::string("FormDownload"));
        // Cancelling is the user's own choice and brings up neither an error nor a result.
        QVERIFY(prompts.shown.empty());
        QCOMPARE(test::TempDir::readFile(user.dir / "Tablecrate.dat"), std::string());
    }

    void theTableInformationDialogOpensTheTablesLinks() {
        installQtImageConverter();
        NewUser user;
        const std::string json = user.dir.write("vpsdb.json", kDatabase);
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        Application app(user.dir.path(), {});
        app.FormShow();
        prompts.texts = {json};
        menuItem(app, "menuItemImportTableDatabase")->trigger();

        // The table file says something about itself, so the dialog has something to show.
        TableNode* entry = foundEntry(app.state.vpTables, "Attack from Mars");
        QVERIFY(entry);
        // Writes a real compound file over the plain text that NewUser put there. The web site
        // stored in it does not appear among the links checked below, which come from the
        // database.
        tctest::vpTable({{"TableName", "Mars"}, {"AuthorWebSite", "www.example.org"}})
            .write(entry->info.filepath);
        std::vector<std::string> opened;
        // Replaces the opening of a browser and records the address instead. Returning true
        // reports success to the dialog.
        app.formTableInfo->urlOpener = [&](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        TFormTableInfo& dialog = *app.formTableInfo;
        // readTableInformation blocks until the dialog closes, so the steps are queued beforehand
        // and run from the dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&] {
            VpsLinksPanel* panel = child<VpsLinksPanel>(dialog, "PanelVPSLinks");
            QVERIFY(panel->isVisible());
            QListWidget* list = child<QListWidget>(panel, "ListBoxVPSLinks");
            QCOMPARE(rows(list), (QStringList{"Table: https://example.org/afm",
                                              "IPDB: https://www.ipdb.org/machine.cgi?id=3781"}));
            // Nothing has been picked in the list yet, and the button opens the first link.
            QTest::mouseClick(child<QPushButton>(panel, "ButtonVPSLink"), Qt::LeftButton);
            QRect second = list->visualItemRect(list->item(1));
            // A single click only picks the second link. The double click and the Return key that
            // follow each open it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
            // Ends the dialog, without which readTableInformation would not return.
            dialog.reject();
        });
        dialog.readTableInformation(entry, false);
        // The button accounts for the first address, the double click and Return for the other
        // two. A fourth entry would mean that the single click had opened something.
        QCOMPARE(opened, (std::vector<std::string>{"https://example.org/afm",
                                                   "https://www.ipdb.org/machine.cgi?id=3781",
                                                   "https://www.ipdb.org/machine.cgi?id=3781"}));

        // A table the database does not know: no links, no panel.
        TableNode* mystery = foundEntry(app.state.vpTables, "Mystery");
        QVERIFY(mystery);
        tctest::vpTable({{"TableName", "Mystery"}}).write(mystery->info.filepath);
        // Starts as false, so the test also fails if the queued step never runs.
        bool hidden = false;
        QTimer::singleShot(0, &dialog, [&] {
            // isHidden tells whether the panel itself was hidden. A check with isVisible would
            // also depend on the dialog around it being shown.
            hidden = child<VpsLinksPanel>(dialog, "PanelVPSLinks")->isHidden();
            dialog.reject();
        });
        dialog.readTableInformation(mystery, false);
        QVERIFY(hidden);
    }
};

TABLECRATE_GUI_TEST(TestTableDatabase)
#include "test_table_database.moc"
