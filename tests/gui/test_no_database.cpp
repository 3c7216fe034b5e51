// A fresh program directory without a table database, as an installed program's first
// start meets it: the window shows every table by its file name and says once, in a line
// above the tables, that no database is installed, with the two commands that get one; the
// first-run configuration dialog offers them too. No error box.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/fileops.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using tc::test::child;

using namespace tc;

namespace {

// The sample knows one game, whose single table file has version "2.0". The downloaded file is
// named 1.1, so the "Attack from Mars 1.1" expected after the import takes its name from here and
// its version from the file name.
const char* kDatabase =
    "[{\"id\":\"afm\",\"name\":\"Attack from "
    "Mars\",\"manufacturer\":\"Bally\",\"year\":1995,\"type\":\"SS\",\n"
    "  "
    "\"tableFiles\":[{\"id\":\"f1\",\"tableFormat\":\"VPX\",\"version\":\"2.0\",\"authors\":[\"VPW\"]}]}]\n";

// Table files named as downloaded; no "Tablecrate.dat", no "Tablecrate.FPdat".
void writeTables(const test::TempDir& dir) {
    for (const char* name : {"Attack_From_Mars_1.1.vpx", "Mystery.vpx"})
        dir.write(std::string("tables/") + name, std::string("table file ") + name);
    // The Future Pinball table lies one directory deeper than the configured "tables/", so it can
    // be listed only if the search goes into subdirectories.
    dir.write("tables/fp/Space Cadet.fpt", "table file");
}

// Saves a configuration for the directory. Call it before the Application is built, since the
// program reads it at its start; without it the first-run dialog comes up, which the last test
// relies on.
void writeConfiguration(const test::TempDir& dir) {
    AppState state;
    state.programDir = dir.path();
    state.displayType = 0;  // simple list
    state.config.vpPath = "/opt/vpx/VPinballX_GL";
    state.config.tableDirs = {dir / "tables/"};
    saveConfig(state);
}

// The texts come in the order of the rows, so a comparison with a list also checks the sorting.
QStringList rows(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// The result is null if the menu has no action of that name.
QAction* systemItem(Application& app, const char* name) {
    return app.formMain->systemMenu()->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

class TestNoDatabase : public QObject {
    Q_OBJECT

private slots:
    void theWindowShowsTheFileNamesAndOffersADatabase() {
        test::TempDir dir;
        writeTables(dir);
        writeConfiguration(dir);
        const std::string json = dir.write("download/vpsdb.json", kDatabase);
        // The prompts are in place before the Application is built, so that a message during its
        // start is recorded too. Locals are destroyed in reverse order, so the program also ends
        // before its prompts and its directory.
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        Application app(dir.path(), {});
        app.FormShow();

        // Without a database the names keep their underscores and just lose the ending:
        // "Attack_From_Mars_1.1.vpx" becomes "Attack_From_Mars_1.1".
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")),
                 (QStringList{"Attack_From_Mars_1.1", "Mystery", "Space Cadet"}));
        // The conditional keeps shown[0] from being read when no prompt was shown, since the
        // message may be evaluated on success too.
        QVERIFY2(prompts.shown.empty(), prompts.shown.empty() ? "" : prompts.shown[0].text.c_str());
        // The start must not create the file itself, or its existence at the end would not prove
        // the import.
        QVERIFY(!fileExists(dir / "Tablecrate.dat"));

        // One line above the tables says so and holds the System menu's two items.
        auto* bar = child<QToolBar>(app.formMain, "ToolBarNoTableDatabase");
        // isVisibleTo asks whether the bar would show with its window, so the answer does not
        // depend on the window being on the screen.
        QVERIFY(bar->isVisibleTo(app.formMain));
        QVERIFY(
            child<QLabel>(bar, "LabelNoTableDatabase")->text().startsWith("No table database is installed"));
        QAction* update = systemItem(app, "menuItemUpdateTableDatabase");
        QAction* import = systemItem(app, "menuItemImportTableDatabase");
        // Comparing the pointers proves that button and menu share one action, and with it the
        // text, the enabled state and the effect.
        QCOMPARE(child<QToolButton>(bar, "ButtonUpdateTableDatabase")->defaultAction(), update);
        QCOMPARE(child<QToolButton>(bar, "ButtonImportTableDatabase")->defaultAction(), import);
        QCOMPARE(child<QToolButton>(bar, "ButtonImportTableDatabase")->text(), "Import Table Database...");

        // One click imports; the tables are identified and the line goes.
        prompts.texts = {json};
        // The click runs the whole import before it returns, so the path that answers its prompt
        // has to be queued first.
        QTest::mouseClick(child<QToolButton>(bar, "ButtonImportTableDatabase"), Qt::LeftButton);
        // The two files the database does not know keep their file names and stay in the list.
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")),
                 (QStringList{"Attack from Mars 1.1", "Mystery", "Space Cadet"}));
        QVERIFY(!bar->isVisibleTo(app.formMain));
        QVERIFY(fileExists(dir / "Tablecrate.dat"));
    }

    void aDatabaseThatIsThereShowsNoLine() {
        test::TempDir dir;
        writeTables(dir);
        writeConfiguration(dir);
        // Empty files are enough: the line depends on the database being there, not on what it
        // holds.
        dir.write("Tablecrate.dat", "");
        dir.write("Tablecrate.FPdat", "");
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        Application app(dir.path(), {});
        app.FormShow();
        QVERIFY(!child<QToolBar>(app.formMain, "ToolBarNoTableDatabase")->isVisibleTo(app.formMain));
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")).size(), 3);
    }

    void theFirstRunDialogOffersADatabase() {
        test::TempDir dir;
        writeTables(dir);
        const std::string json = dir.write("download/vpsdb.json", kDatabase);
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        bool offered = false;
        // The two flags start differently on purpose: if the dialog never opens, offered stays
        // false and the test fails on that check.
        bool goneAfterImport = true;
        // The handler is set before the Application is built because the dialog may open during
        // the start. A window other than the configuration dialog is closed, so that it cannot
        // hold up the run.
        test::ModalAnswers modal([&](QWidget* window) {
            if (window->objectName() != "FormConfig") {
                window->close();
                return;
            }
            auto* box = child<QGroupBox>(window, "GroupBoxTableDatabase");
            offered = box->isVisibleTo(window) &&
                      child<QLabel>(box, "LabelNoTableDatabase")->text().startsWith("No table database");
            prompts.texts = {json};
            QTest::mouseClick(child<QPushButton>(box, "ButtonImportTableDatabase"), Qt::LeftButton);
            // This is read while the dialog is still open, since the group has to disappear at
            // once after the import.
            goneAfterImport = !box->isVisibleTo(window);
            // The dialog is cancelled after the import, and the database file must exist all the
            // same: Cancel does not undo an import.
            QTest::mouseClick(child<QPushButton>(window, "ButtonCancel"), Qt::LeftButton);
        });
        Application app(dir.path(), {});
        app.FormShow();
        QVERIFY(offered);
        QVERIFY(goneAfterImport);
        QVERIFY(fileExists(dir / "Tablecrate.dat"));
        // Other kinds of prompt are allowed here; an error box fails the test with its own text.
        for (const ScriptedPrompts::Shown& shown : prompts.shown)
            QVERIFY2(shown.kind != PromptKind::Error, shown.text.c_str());
    }
};

TABLECRATE_GUI_TEST(TestNoDatabase)
#include "test_no_database.moc"
