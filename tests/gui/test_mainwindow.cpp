// The main window from start-up to playing a table, driven by real events with
// scripted prompts: start-up with and without a configuration, two configurations, a
// missing database, the command line and a language file, the start menus, launching.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <chrono>
#include <functional>
#include <thread>

#include "configuration/gui/formconfig.h"
#include "configuration/gui/formstartconfiguration.h"
#include "dialogs/gui/smalldialogs.h"
#include "display/gui/maindisplay.h"
#include "display/gui/separatewindows.h"
#include "display/gui/stringgridgv.h"
#include "editing/gui/formedit.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/events.h"
#include "gui/helpers/guitest.h"
#include "maintenance/gui/formexport.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "mainwindow/tablelauncher.h"
#include "support/scriptedprompts.h"

using tc::test::child;

using namespace tc;

namespace {

// The program started as a user starts it: its window shown and active, the tables found.
struct Started {
    // The configuration is written before the Application is built, so the start finds it and asks
    // nothing about it. The scripted prompts are installed even earlier, in the initializer list.
    // The display type of 8 is the default that the keyboard tests below rely on when they look
    // for the tables in "ListBox".
    explicit Started(int displayType = 8, std::vector<std::string> arguments = {}) : scope(prompts) {
        collection.writeConfig("1", displayType, {collection.tables()});
        app = std::make_unique<Application>(collection.program(), std::move(arguments));
        app->formMain->show();
        QVERIFY(QTest::qWaitForWindowActive(app->formMain));
        // This ending also says that no table is selected: with a selection the title ends in
        // "(Selected: ...)" instead, as closingKeepsSettingsAndCaches shows. A start with a
        // remembered selection would wait here in vain.
        QTRY_VERIFY(app->formMain->windowTitle().endsWith(QStringLiteral("tables shown)")));
        // The progress window came and went meanwhile; the desktop gives the keys back to the
        // main window, as a window manager does.
        app->formMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app->formMain));
    }
    // The destructor body runs before the members go, so the window closes while the collection's
    // directory and the scripted prompts still exist. Closing writes settings and caches into that
    // directory.
    ~Started() {
        if (app) app->formMain->close();
    }
    // The order of these members matters. They are built from top to bottom and destroyed from
    // bottom to top: scope takes a reference to prompts, and app works in the directory of
    // collection, so app must be the last one declared.
    test::Collection collection;
    ScriptedPrompts prompts;
    PromptsScope scope;
    std::unique_ptr<Application> app;
};

// The letter a caption marks for the keyboard, in upper case; empty for none.
QString letterOf(const QString& caption) {
    // QKeySequence::mnemonic turns the marked letter into an Alt shortcut. For "E&xit" it gives
    // "Alt+X", and the part after the last plus sign is "X". A caption without a mark gives an
    // empty sequence, which is returned as an empty string so that callers can test for it.
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? QString() : mnemonic.toString().section('+', -1).toUpper();
}

// Texts come back in row order from the top, so a comparison with the result checks the sorting as
// well as the contents. An empty list widget gives an empty list.
QStringList rows(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

using test::waitForFile;

// The order is the one the list shows, and the tests below use its indexes as row numbers: row 2
// is "Fantasy 1", row 4 is "Old Timer 2". A table added to the test collection ahead of these
// shifts those rows and also the count of 6 that is expected in window titles.
const QStringList kAllTables = {"Big Game 1.0", "Big Game 1.1", "Fantasy 1",
                                "Mystery",      "Old Timer 2",  "Space Race 1"};

// Another listener of the launcher besides the main window, as the record of plays will be.
class PlayRecord : public LaunchListener {
public:
    using LaunchListener::LaunchListener;
    // Runs are appended in the order in which the launcher reports them, so started[0] is the
    // first start and the size of each vector is the number of calls received.
    std::vector<LaunchedRun> started;
    std::vector<FinishedRun> finished;
    void runStarted(const LaunchedRun& run) override { started.push_back(run); }
    void runFinished(const FinishedRun& run) override { finished.push_back(run); }
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot whose name
// ends in _data first, to supply the rows for the slot of the same name without that ending. Each
// test builds its own collection and application, so none depends on what another left behind. The
// class sits in a source file, which is why the generated moc file has to be included at the end.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpShowsTheTables();
    void firstRunAsksForTheConfigurationAndShowsTheTipsOnce();
    void cancelledFirstRunLeavesTheDisplayEmpty();
    void aMissingDatabaseIsNoErrorAndTheTablesAreShown();
    void twoConfigurationsAreChosenAtStartAndSwitched();
    void commandLineAndLanguageFile();
    void languageSectionNamesOnlyItsWindowsControls();
    void closingKeepsSettingsAndCaches();
    void doubleClickAndEnterLaunchTheTable();
    void launchProblemsAreNamed_data();
    void launchProblemsAreNamed();
    void startingAMissingSimulatorAloneSaysSo();
    void helpWithoutWebBrowserSaysSo();
    void helpNamesOnlyCommandsThatExist();
    void playRandomTableLaunchesAShownTable();
    void startMenusFollowTheConfiguredSimulators();
    void playingIsShownAndASecondStartAsksFirst();
    void theEndOfAPlayIsToldWithItsRunTime();
    void aSimulatorThatFailsAtOnceIsTold_data();
    void aSimulatorThatFailsAtOnceIsTold();
    void theViewMenuSwitchesAtOnce_data();
    void theViewMenuSwitchesAtOnce();
    void theChooserComesFirstRemembersAndCanBeSkipped();
    void everyMenuAndItemHasItsOwnLetter();
    void theKeyboardReachesTheReportsAndEscapeCloses();
    void f10AndShiftF10OpenTheMenus();
    void theTablesHaveTheFocusAtStartAndAfterAConfiguration();
    void dialogsHaveADefaultButtonAndEscapeCloses();
};

// FormShow() is called directly instead of showing the window, so the start-up work is done when
// the call returns and the checks can follow without waiting. Tests that call show() on the window
// instead have to wait for the title or the list.
void TestMainWindow::startUpShowsTheTables() {
    test::Collection collection;
    collection.writeConfig("1", 8, {collection.tables()});
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    test::ModalAnswers modal;
    Application app(collection.program(), {});
    app.FormShow();

    QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")), kAllTables);
    QCOMPARE(app.formMain->windowTitle(), QStringLiteral("Tablecrate (6 tables shown)"));
    // The two checks cover different channels: prompts.shown holds message boxes and questions
    // that went through the prompt interface, modal.seen holds dialog windows that were opened. A
    // quiet start leaves both empty.
    QVERIFY(prompts.shown.empty());
    QVERIFY(modal.seen.empty());
    QVERIFY(!app.state.firstRun);
    QVERIFY(app.formShowText->isHidden());
    QCOMPARE(app.formMain->display()->typeNumber(), 8);
    QVERIFY(!child<QAction>(app.formMain, "menuItemSwitchConfiguration")->isEnabled());
    // A QMenu is a popup and is invisible until it opens, so its own visibility says nothing here.
    // Whether its title stands in the menu bar is a property of its menuAction().
    QVERIFY(!child<QMenu>(app.formMain, "menuAdmin")->menuAction()->isVisible());
    QVERIFY(!child<QMenu>(app.formMain, "menuVPinMame")->menuAction()->isVisible());
    // The busy depth has to be back at zero after the start-up; a higher number would mean that a
    // busy state was entered and not left again.
    QCOMPARE(prompts.busyDepth, 0);
    // The type lists hold the types of the databases.
    QStringList types = rows(child<QListWidget>(app.formMain, "ListBoxShow"));
    QVERIFY(types.contains("Historic") && types.contains("VPinMame") && types.contains("Original"));
    QVERIFY(rows(child<QListWidget>(app.formMain, "ListBoxHide")).isEmpty());
}

// No configuration is written here, which is what makes this a first run. The test goes through
// two program runs in the same directory: the first answers the configuration dialog and sees the
// tips, the second has to find everything the first one saved.
void TestMainWindow::firstRunAsksForTheConfigurationAndShowsTheTipsOnce() {
    test::Collection collection;
    const std::string simulator = collection.standInSimulator("vpx");
    {
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        // The text answers are used up in order. The first is the directory for the Add button,
        // the second is the name asked for when the dialog is closed with OK. Swapping them would
        // add a directory called "Standard Configuration".
        prompts.texts = {collection.tables(), std::string("Standard Configuration")};
        Application app(collection.program(), {});
        // The handler runs while FormShow() is still waiting for the dialog, so it has to fill in
        // the fields and end the dialog itself. It is declared after app because it refers to app,
        // and it is destroyed before it.
        test::ModalAnswers modal([&](QWidget* window) {
            QCOMPARE(window, static_cast<QWidget*>(app.formConfig));
            child<QLineEdit>(app.formConfig, "EditVPPath")->setText(QString::fromStdString(simulator));
            child<QRadioButton>(app.formConfig, "RadioButtonSimpleList")->setChecked(true);
            QTest::mouseClick(child<QPushButton>(app.formConfig, "ButtonAdd"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(app.formConfig, "ButtonClose"), Qt::LeftButton);
        });
        app.FormShow();
        QCOMPARE(modal.seen, std::vector<std::string>{"FormConfig"});
        QVERIFY(app.formConfig->isHidden());
        // The display type was chosen with the radio button inside the dialog: "Simple List" is
        // type 0. That the display has changed already shows that the answers take effect in the
        // same run, without a restart.
        QCOMPARE(app.formMain->display()->typeNumber(), 0);
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")), kAllTables);
        // The tips once, after the tables.
        QVERIFY(app.formShowText->isVisible());
        QCOMPARE(app.formShowText->windowTitle(), QStringLiteral("Some Basic Tips"));
        QVERIFY(child<QPlainTextEdit>(app.formShowText, "Memo")->toPlainText().contains("Basic Tips"));
        QVERIFY(!app.state.firstRun);
        QVERIFY(std::filesystem::exists(collection.dir / "Tablecrate1.ini"));
        // The window is closed inside the block, so the first run has ended and its application is
        // destroyed before the second one starts on the same files.
        app.formMain->close();
    }
    // The file of configuration names holds one name per line with a CR LF ending. The position in
    // it gives the number used in the settings files: the first name belongs to "Tablecrate1.ini".
    QCOMPARE(collection.dir.read("TablecrateConfigs.ini"), std::string("Standard Configuration\r\n"));
    // The second start: no dialog, no tips.
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    test::ModalAnswers modal;
    Application app(collection.program(), {});
    app.FormShow();
    QVERIFY(modal.seen.empty());
    QVERIFY(app.formShowText->isHidden());
    QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")), kAllTables);
    QCOMPARE(app.formMain->display()->typeNumber(), 0);
}

// Cancel on a first run has to leave no trace: no tables loaded, no tips and no settings file. The
// missing file matters for the next start, which would otherwise find a configuration the user
// never confirmed.
void TestMainWindow::cancelledFirstRunLeavesTheDisplayEmpty() {
    test::Collection collection;
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    test::ModalAnswers modal([&](QWidget*) {
        QTest::mouseClick(child<QPushButton>(app.formConfig, "ButtonCancel"), Qt::LeftButton);
    });
    app.FormShow();
    QCOMPARE(modal.seen, std::vector<std::string>{"FormConfig"});
    QCOMPARE(child<QListWidget>(app.formMain, "ListBox")->count(), 0);
    QVERIFY(app.state.vpDatabase.empty());
    QVERIFY(app.formShowText->isHidden());
    QVERIFY(!std::filesystem::exists(collection.dir / "Tablecrate1.ini"));
}

// Without "Tablecrate.dat" the database is an empty one: no error box, every table shown.
void TestMainWindow::aMissingDatabaseIsNoErrorAndTheTablesAreShown() {
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()});
    // The database is removed after the collection and its configuration are in place, so the
    // configured table directory is intact and the missing database is the only difference from an
    // ordinary start.
    std::filesystem::remove(collection.dir / "Tablecrate.dat");
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    test::ModalAnswers modal;
    Application app(collection.program(), {});
    app.FormShow();
    // A size of -1 stands for a file that does not exist, which keeps it apart from an empty file
    // with size 0.
    QCOMPARE(app.state.vpDatFileSize, -1LL);
    // The failure text is an ordinary expression that may be evaluated even when the check holds.
    // The condition in it keeps shown[0] from being read when the list is empty, which is the
    // expected case.
    QVERIFY2(prompts.shown.empty(), prompts.shown.empty() ? "" : prompts.shown[0].text.c_str());
    QCOMPARE(child<QListWidget>(app.formMain, "ListBox")->count(), 6);
    QCOMPARE(prompts.busyDepth, 0);
}

// Rows in the chooser count from 0 and configuration numbers from 1: choosing row 1, "One Table",
// gives configId "2" and loads the directory "other/" with its single table.
void TestMainWindow::twoConfigurationsAreChosenAtStartAndSwitched() {
    test::Collection collection;
    collection.dir.write("other/Fantasy.vpt", "another fantasy");
    collection.dir.write("TablecrateConfigs.ini", "All Tables\r\nOne Table\r\n");
    collection.writeConfig("1", 8, {collection.tables()});
    collection.writeConfig("2", 0, {collection.dir / "other/"});
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    // The handler holds a reference to this variable, so setting it to 0 further down changes the
    // answer for the second question without a new handler.
    int choose = 1;
    test::ModalAnswers modal([&](QWidget* window) {
        QCOMPARE(window, static_cast<QWidget*>(app.formStartConfiguration));
        QCOMPARE(child<QListWidget>(app.formStartConfiguration, "ListBoxConfigurations")->count(), 2);
        child<QListWidget>(app.formStartConfiguration, "ListBoxConfigurations")->setCurrentRow(choose);
        QTest::mouseClick(child<QPushButton>(app.formStartConfiguration, "ButtonStart"), Qt::LeftButton);
    });
    app.FormShow();
    QCOMPARE(modal.seen, std::vector<std::string>{"FormStartConfiguration"});
    QCOMPARE(app.state.configId, std::string("2"));
    QVERIFY(child<QAction>(app.formMain, "menuItemSwitchConfiguration")->isEnabled());
    QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")), QStringList{"Fantasy 1"});
    QCOMPARE(app.formMain->display()->typeNumber(), 0);

    // "Switch Configuration" saves this display's settings and asks again.
    choose = 0;
    modal.forget();
    child<QAction>(app.formMain, "menuItemSwitchConfiguration")->trigger();
    // The count of two includes the chooser from the start-up: forget() comes before the second
    // question, yet the earlier entry in seen still counts.
    QCOMPARE(modal.seen.size(), std::size_t(2));
    // The file name joins the configuration number and the display type plus one. Configuration 2
    // with type 0 gives "Tablecrate2D1.ini"; configuration 1 with type 8 gives
    // "Tablecrate1D9.ini". Its existence shows that the display being left was saved before the
    // switch.
    QVERIFY(std::filesystem::exists(collection.dir / "Tablecrate2D1.ini"));
    QCOMPARE(app.state.configId, std::string("1"));
    QCOMPARE(app.formMain->display()->typeNumber(), 8);
    QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")), kAllTables);
    QVERIFY(prompts.shown.empty());
}

void TestMainWindow::languageSectionNamesOnlyItsWindowsControls() {
    // The configuration dialog is a child of the main window; the main window's section
    // must not reach its controls, and its own section still does.
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()});
    // The keys have the form window, control, property. ButtonAdd and ButtonDelete are controls of
    // the configuration dialog, named here under the main window's section on purpose. A search
    // through all children of the main window would find them and put "Leaked" on them.
    collection.dir.write("German.ini",
                         "[FormMain]\r\n"
                         "FormMain.ButtonAdd.Caption=Leaked\r\n"
                         "FormMain.ButtonDelete.Hint=Leaked\r\n"
                         "FormMain.PopupMenu.Caption=Popup\r\n"
                         "FormMain.menuItemEdit.Caption=Bearbeiten...\r\n"
                         "FormMain.menuItemExit.Caption=Beenden\r\n"
                         "[FormConfig]\r\n"
                         "FormConfig.ButtonDelete.Caption=Entfernen\r\n");
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    test::ModalAnswers modal;
    Application app(collection.program(), {"-lGerman"});
    app.formMain->show();
    // Showing the window starts the loading from the event loop, so the title is polled until the
    // table count appears. This run uses no [Misc] section, therefore the title stays in English
    // although a language file is loaded.
    QTRY_COMPARE(app.formMain->windowTitle(), QStringLiteral("Tablecrate (6 tables shown)"));
    QCOMPARE(child<QPushButton>(app.formConfig, "ButtonAdd")->text(), QStringLiteral("Add..."));
    // The hint is compared with "Leaked" rather than with a fixed text, so the dialog's own hint
    // can be reworded without touching this test. The caption of the same button below has to come
    // from the [FormConfig] section.
    QVERIFY(child<QPushButton>(app.formConfig, "ButtonDelete")->toolTip() != QStringLiteral("Leaked"));
    QCOMPARE(child<QPushButton>(app.formConfig, "ButtonDelete")->text(), QStringLiteral("Entfernen"));
    // The main window's own menus and popup items (menus pop up as windows of their own).
    QCOMPARE(child<QAction>(app.formMain, "menuItemExit")->text(), QStringLiteral("Beenden"));
    QCOMPARE(child<QAction>(app.formMain, "menuItemEdit")->text(), QStringLiteral("Bearbeiten..."));
    app.formMain->close();
}

// The test covers the parameters in two steps: what the constructor derives from them, checked
// before any window is filled, and what the language file changes, checked after FormShow(). The
// switch is given in capitals here and in small letters elsewhere, so its case must not matter.
void TestMainWindow::commandLineAndLanguageFile() {
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()});
    // The sections reach different targets: [FormMain] and [FormScreenshot] name controls or the
    // window's own caption, while [Misc] replaces texts the program builds itself. In "Tablecrate
    // (%s Tische)" the placeholder takes the number of tables, which gives "Tablecrate (6
    // Tische)".
    collection.dir.write("German.ini",
                         "[FormMain]\r\n"
                         "FormMain.menuItemExit.Caption=Beenden\r\n"
                         "FormMain.menuSystem.Caption=System!\r\n"
                         "FormMain.Splitter.Hint=Zieh mich\r\n"
                         "[FormScreenshot]\r\n"
                         "FormScreenshot.Caption=Bildschirmfoto\r\n"
                         "[Misc]\r\n"
                         "RSmore=Mehr >>\r\n"
                         "RStablesShown=Tablecrate (%s Tische)\r\n");
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    test::ModalAnswers modal;
    Application app(collection.program(), {"-ADMIN", "-lGerman"});
    QVERIFY(app.state.adminMode);
    QCOMPARE(app.state.language, std::string("German"));
    // The help file's name is made from the language in capitals: "German" gives
    // "TABLECRATEGERMAN.HLP". Without a language the middle part is absent, as the check for the
    // plain start below shows.
    QCOMPARE(app.state.helpFile, collection.program() + "TABLECRATEGERMAN.HLP");
    app.FormShow();
    QVERIFY(child<QMenu>(app.formMain, "menuAdmin")->menuAction()->isVisible());
    QCOMPARE(child<QAction>(app.formMain, "menuItemExit")->text(), QStringLiteral("Beenden"));
    // The language file's caption, with a letter for the keyboard.
    QCOMPARE(child<QMenu>(app.formMain, "menuSystem")->title(), QStringLiteral("&System!"));
    QCOMPARE(child<QWidget>(app.formMain, "Splitter")->toolTip(), QStringLiteral("Zieh mich"));
    QCOMPARE(app.formScreenshot->windowTitle(), QStringLiteral("Bildschirmfoto"));
    QCOMPARE(child<QPushButton>(app.formMain, "ButtonMore")->text(), QStringLiteral("Mehr >>"));
    QCOMPARE(app.formMain->windowTitle(), QStringLiteral("Tablecrate (6 Tische)"));

    // "-admin2" is no administrator switch; no parameters: English.
    Application plain(collection.program(), {"-admin2"});
    QVERIFY(!plain.state.adminMode);
    QCOMPARE(plain.state.helpFile, collection.program() + "TABLECRATE.HLP");
}

// One run changes the selection and the window size and closes; the files it leaves are then read
// directly, and a second run has to restore the selection from them. The check of the files tells
// a failure in saving from a failure in loading.
void TestMainWindow::closingKeepsSettingsAndCaches() {
    test::Collection collection;
    collection.writeConfig("1", 8, {collection.tables()});
    int outerWidth = 0;  // the settings keep the outer frame's size
    {
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        Application app(collection.program(), {});
        app.FormShow();
        // Row 4 is saved as "Old Timer/2/Historic", that is name, version and type joined by
        // slashes. The row number itself is not stored, so the selection survives tables being
        // added or removed in between.
        child<QListWidget>(app.formMain, "ListBox")->setCurrentRow(4);  // Old Timer 2
        app.formMain->resize(640, 480);
        // The width is read before close(), while the window still has its frame. frameGeometry()
        // includes the borders, so the number can be larger than the 640 given to resize().
        outerWidth = app.formMain->frameGeometry().width();
        app.formMain->close();
        // Closing also gives up what was loaded: the table list is empty and the configurations
        // are gone. Code that runs after the window has closed must not count on either of them.
        QVERIFY(app.state.vpTables.empty());
        QVERIFY(!app.state.configurations);
        QVERIFY(prompts.shown.empty());
    }
    const std::string settings = collection.dir.read("Tablecrate1D9.ini");
    QVERIFY(settings.find("LastSelectedTable: Old Timer/2/Historic\r\n") != std::string::npos);
    QVERIFY2(settings.find("Width: " + std::to_string(outerWidth) + "\r\n") != std::string::npos,
             settings.c_str());
    QVERIFY(std::filesystem::exists(collection.dir / "Tablecrate.matches"));
    QVERIFY(std::filesystem::exists(collection.dir / "Tablecrate.FPmatches"));
    QVERIFY(std::filesystem::exists(collection.dir / "TablecrateConfigs.ini"));

    // The next start selects that table again.
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    app.FormShow();
    QCOMPARE(app.formMain->display()->lastSelectedTable, std::string("Old Timer/2/Historic"));
    QVERIFY(child<QListWidget>(app.formMain, "ListBox")->currentItem());
    QCOMPARE(child<QListWidget>(app.formMain, "ListBox")->currentItem()->text(),
             QStringLiteral("Old Timer 2"));
    // With a restored selection the title names the table's file instead of the number of tables,
    // so this also shows that the selection went through the ordinary path of the display and not
    // just into the list widget.
    QVERIFY(app.formMain->windowTitle().endsWith(QStringLiteral("(Selected: Old Timer.vpt)")));
}

void TestMainWindow::doubleClickAndEnterLaunchTheTable() {
    test::Collection collection;
    const std::string simulator = collection.standInSimulator("VPinballX_GL");
    // The last argument turns on the option to close the simulator window, which is what makes the
    // close watch active after a launch. With false, as in playRandomTableLaunchesAShownTable, the
    // watch stays idle.
    collection.writeConfig("1", 0, {collection.tables()}, simulator, "", true);
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    TFormMain& form = *app.formMain;
    // The window is made large enough for free space to remain below the six rows. The click
    // further down needs a point in the list that belongs to no row.
    form.resize(1000, 600);
    form.show();
    app.FormShow();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QListWidget* list = child<QListWidget>(form, "ListBox");

    // Nothing selected: Enter, and a double click below the last row, start nothing.
    QVERIFY(list->selectedItems().isEmpty());
    QTest::keyClick(list, Qt::Key_Return);
    // The point lies in the middle of the list, two pixels above its lower edge. The check that
    // follows makes sure no row is there; without it, a smaller window or a larger font would turn
    // this into a click on a table.
    const QPoint belowTheRows(list->viewport()->width() / 2, list->viewport()->height() - 2);
    QVERIFY(!list->itemAt(belowTheRows));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, belowTheRows);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowTheRows);
    QVERIFY(!app.tableLauncher->closeWatch().isActive());
    QVERIFY(!std::filesystem::exists(simulator + ".record"));

    QCOMPARE(list->item(4)->text(), QStringLiteral("Old Timer 2"));
    test::doubleClickListItem(list, list->item(4));
    // The working directory is expected with symbolic links resolved, since a process may see its
    // directory in that form. The table argument is expected as it is configured, so it is built
    // from collection.tables() unchanged.
    const std::string cwd = std::filesystem::canonical(collection.tables()).string();
    QCOMPARE(waitForFile(simulator + ".record"), cwd + "\n-play\n" + collection.tables() + "Old Timer.vpt\n");
    QCOMPARE(app.tableLauncher->closeWatch().baseName(), std::string("Old Timer"));
    QVERIFY(app.tableLauncher->closeWatch().isActive());
    QCOMPARE(app.tableLauncher->closeWatch().timer().interval(), 2000);

    // The stand-in has ended before the next start (else that start would ask first).
    QTRY_VERIFY_WITH_TIMEOUT(!app.tableLauncher->anyRunning(), 30000);
    // The old record has to go before the next start. Otherwise waitForFile would find the one
    // from "Old Timer" at once and the comparison would read the wrong launch.
    std::filesystem::remove(simulator + ".record");
    list->setCurrentRow(2);  // Fantasy 1
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(waitForFile(simulator + ".record"), cwd + "\n-play\n" + collection.tables() + "Fantasy.vpt\n");
    QCOMPARE(app.tableLauncher->closeWatch().baseName(), std::string("Fantasy"));

    // A table whose directory has gone: a message that names it, nothing started.
    app.tableLauncher->closeWatch().stop();
    std::filesystem::remove(simulator + ".record");
    // Renaming the directory leaves the list unchanged, so the row can still be double-clicked
    // although its file is no longer at the stored path. The failure then comes from changing into
    // the directory, before any simulator is started.
    std::filesystem::rename(collection.dir / "tables", collection.dir / "moved");
    QVERIFY(prompts.shown.empty());
    test::doubleClickListItem(list, list->item(2));
    QCOMPARE(prompts.shown.size(), std::size_t(1));
    QVERIFY(prompts.shown[0].text.find("Cannot change to the directory " + collection.dir / "tables") !=
            std::string::npos);
    QVERIFY(!app.tableLauncher->closeWatch().isActive());
    QVERIFY(!std::filesystem::exists(simulator + ".record"));
}

// The words STANDIN, PLAIN and EXE are used because the temporary directory does not exist yet
// when the rows are built. The test function replaces them with real paths and takes other text as
// it is.
void TestMainWindow::launchProblemsAreNamed_data() {
    QTest::addColumn<QString>("table");
    // "STANDIN": a working stand-in; "PLAIN": a file that may not be run; "EXE": a Windows program
    QTest::addColumn<QString>("vpPath");
    QTest::addColumn<QString>("fpPath");
    QTest::addColumn<QString>("expected");  // what the message holds; empty: no message, the table starts
    QTest::newRow("no Visual Pinball path") << "Old Timer 2"
                                            << ""
                                            << ""
                                            << "No path of Visual Pinball is set";
    QTest::newRow("Visual Pinball missing") << "Old Timer 2"
                                            << "/nonexistent/VPinballX_GL"
                                            << ""
                                            << "\"/nonexistent/VPinballX_GL\" does not exist";
    QTest::newRow("Visual Pinball not runnable") << "Old Timer 2"
                                                 << "PLAIN"
                                                 << ""
                                                 << "may not be run";
    QTest::newRow("path of a directory") << "Old Timer 2"
                                         << "/tmp"
                                         << ""
                                         << "is a directory, not a program";
    QTest::newRow("Windows program, wine missing") << "Old Timer 2"
                                                   << "EXE"
                                                   << ""
                                                   << "Windows programs run through \"/nonexistent/wine\"";
    QTest::newRow("no Future Pinball path") << "Space Race 1"
                                            << "STANDIN"
                                            << ""
                                            << "No path of Future Pinball is set";
    QTest::newRow("Visual Pinball starts") << "Old Timer 2"
                                           << "STANDIN"
                                           << ""
                                           << "";
}

void TestMainWindow::launchProblemsAreNamed() {
    QFETCH(QString, table);
    QFETCH(QString, vpPath);
    QFETCH(QString, fpPath);
    QFETCH(QString, expected);
    test::Collection collection;
    const std::string standIn = collection.standInSimulator("VPinballX_GL");
    const std::string plain = collection.dir.write("NotAProgram", "#!/bin/sh\n");
    const std::string windows = collection.dir.write("VPinballX.exe", "MZ");
    auto path = [&](const QString& text) {
        return text == "STANDIN" ? standIn
               : text == "PLAIN" ? plain
               : text == "EXE"   ? windows
                                 : text.toStdString();
    };
    collection.writeConfig("1", 0, {collection.tables()}, path(vpPath), path(fpPath), false);
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    TFormMain& form = *app.formMain;
    // The program used to run Windows executables is replaced before the launch, so the result
    // does not depend on whether wine is installed on the machine.
    app.tableLauncher->setWineProgram("/nonexistent/wine");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(child<QListWidget>(form, "ListBox")->count() > 0);
    const QList<QListWidgetItem*> found =
        child<QListWidget>(form, "ListBox")->findItems(table, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    const QRect place = child<QListWidget>(form, "ListBox")->visualItemRect(found.first());
    // A real double click sends a press and release before the double-click event, so both are
    // sent here. The first one selects the row that the second one launches.
    QTest::mouseClick(child<QListWidget>(form, "ListBox")->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(child<QListWidget>(form, "ListBox")->viewport(), Qt::LeftButton, {}, place.center());
    if (expected.isEmpty()) {
        QVERIFY(waitForFile(standIn + ".record").find("Old Timer.vpt") != std::string::npos);
        QVERIFY(prompts.messages().empty());
    } else {
        // A failed launch has to produce one message, with two parts: the cause from the data row,
        // and the menu path where the setting can be corrected.
        QCOMPARE(prompts.messages().size(), std::size_t(1));
        const std::string text = prompts.messages().front();
        QVERIFY2(text.find(expected.toStdString()) != std::string::npos, text.c_str());
        QVERIFY2(text.find("System > Configuration") != std::string::npos, text.c_str());
        QVERIFY(!std::filesystem::exists(standIn + ".record"));
    }
    form.close();
}

// The test reads the help page and the running program and compares them, so renaming a menu item
// without changing the help page makes it fail, and so does the reverse.
void TestMainWindow::helpNamesOnlyCommandsThatExist() {
    // Every command the help page names in bold ("System &gt; Configuration...") is a menu,
    // menu item or button of the running program.
    const std::string help =
        test::TempDir::readFile(std::string(TABLECRATE_TESTDATA) + "/../../docs/help/TABLECRATE.html");
    QVERIFY(!help.empty());
    test::Collection collection;
    collection.writeConfig("1", 1, {collection.tables()});
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    app.formMain->show();
    QTRY_COMPARE(app.formMain->windowTitle(), QStringLiteral("Tablecrate (6 tables shown)"));
    QSet<QString> commands;
    // The marks for keyboard letters are taken out of the captions, because the help page writes
    // the names without them. Menus, their items and the buttons go into one set, so a name is
    // accepted wherever it occurs below the main window, including the dialogs that are its
    // children.
    for (QAction* action : app.formMain->findChildren<QAction*>()) commands << action->text().remove('&');
    for (QMenu* menu : app.formMain->findChildren<QMenu*>()) commands << menu->title().remove('&');
    for (QAbstractButton* button : app.formMain->findChildren<QAbstractButton*>())
        commands << button->text().remove('&');
    std::size_t at = 0;
    int named = 0;
    while ((at = help.find("<b>", at)) != std::string::npos) {
        const std::size_t end = help.find("</b>", at);
        QVERIFY(end != std::string::npos);
        // The text starts three characters after the opening tag was found. "System &gt;
        // Configuration..." becomes "System > Configuration..." and is split into "System" and
        // "Configuration...", both of which have to be in the set. Runs of white space become one
        // blank, since a name may be broken across lines in the page.
        QString text = QString::fromStdString(help.substr(at + 3, end - at - 3)).replace("&gt;", ">");
        text.replace(QRegularExpression("\\s+"), " ");
        for (const QString& part : text.split(" > ")) {
            QVERIFY2(commands.contains(part.trimmed()), qPrintable("the help names \"" + part + "\""));
            ++named;
        }
        at = end;
    }
    // This minimum keeps the test meaningful: if the page marked its commands in some other way,
    // the loop would find nothing and no comparison would take place.
    QVERIFY(named > 10);
    app.formMain->close();
}

void TestMainWindow::startingAMissingSimulatorAloneSaysSo() {
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()}, "/nonexistent/VPinballX_GL",
                           "/nonexistent/Future Pinball.exe");
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    app.formMain->show();
    QTRY_COMPARE(app.formMain->windowTitle(), QStringLiteral("Tablecrate (6 tables shown)"));
    // The two items start a simulator without a table. Their messages are compared in full and in
    // order, so each item has to name its own program and its own setting.
    app.formMain->findChild<QAction*>("menuItemStartVP")->trigger();
    app.formMain->findChild<QAction*>("menuItemStartFuturePinball")->trigger();
    QCOMPARE(prompts.messages(),
             (std::vector<std::string>{
                 "The Visual Pinball program \"/nonexistent/VPinballX_GL\" does not exist.\r\n"
                 "Set the path of Visual Pinball in System > Configuration.",
                 "The Future Pinball program \"/nonexistent/Future Pinball.exe\" does not exist.\r\n"
                 "Set the path of Future Pinball in System > Configuration."}));
    app.formMain->close();
}

void TestMainWindow::helpWithoutWebBrowserSaysSo() {
    // The offscreen platform has no desktop services: no program opens the help page.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()});
    // The page exists, so the message can only be about opening it. The program has to name the
    // page's full path, which lets the user open it by hand.
    collection.dir.write("TABLECRATE.html", "<html><body><a name=\"introduction\">Help</a></body></html>");
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    app.formMain->show();
    QTRY_COMPARE(app.formMain->windowTitle(), QStringLiteral("Tablecrate (6 tables shown)"));
    app.formMain->findChild<QAction*>("menuItemHelp")->trigger();
    QCOMPARE(prompts.messages().size(), std::size_t(1));
    QVERIFY(prompts.messages().front().find("No web browser") != std::string::npos);
    QVERIFY(prompts.messages().front().find(collection.program() + "TABLECRATE.html") != std::string::npos);
    app.formMain->close();
}

void TestMainWindow::playRandomTableLaunchesAShownTable() {
    test::Collection collection;
    const std::string vp = collection.standInSimulator("vp-standin");
    const std::string fp = collection.standInSimulator("fp-standin");
    collection.writeConfig("1", 4, {collection.tables()}, vp, fp, false);
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    app.FormShow();
    child<QAction>(app.formMain, "menuItemPlayRandomTable")->trigger();
    // The pick becomes the current item and is selected, so the user sees which table was started.
    // The pointer is read before the list is cleared below, which deletes the items.
    QListWidgetItem* picked = child<QListWidget>(app.formMain, "ListBox")->currentItem();
    QVERIFY(picked && picked->isSelected());
    const TableNode* entry = itemEntry(picked);
    const bool futurePinball = entry->info.isFuturePinball();
    const std::string record = waitForFile((futurePinball ? fp : vp) + ".record");
    QVERIFY2(record.find(entry->info.filepath) != std::string::npos, record.c_str());
    QVERIFY(!app.tableLauncher->closeWatch().isActive());  // no close option

    // An empty list launches nothing.
    child<QListWidget>(app.formMain, "ListBox")->clear();
    child<QAction>(app.formMain, "menuItemPlayRandomTable")->trigger();
    QCOMPARE(child<QListWidget>(app.formMain, "ListBox")->count(), 0);
}

void TestMainWindow::startMenusFollowTheConfiguredSimulators() {
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()}, "", "/opt/fp/Future Pinball.exe");
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    app.FormShow();
    QVERIFY(!child<QAction>(app.formMain, "menuItemStartVP")->isVisible());
    QVERIFY(child<QAction>(app.formMain, "menuItemStartFuturePinball")->isVisible());
    // Without a controller the VPinMame menu stays hidden, whatever the path.
    app.state.config.vpPath = "/opt/vp/VPinball.exe";
    app.updateStartMenus();
    QVERIFY(child<QAction>(app.formMain, "menuItemStartVP")->isVisible());
    QVERIFY(!child<QMenu>(app.formMain, "menuVPinMame")->menuAction()->isVisible());
    app.state.controllerConnected = true;
    app.updateStartMenus();
    QVERIFY(child<QMenu>(app.formMain, "menuVPinMame")->menuAction()->isVisible());

    // A simulator alone: no arguments, the program's own directory.
    const std::string simulator = collection.standInSimulator("alone");
    app.state.config.vpPath = simulator;
    child<QAction>(app.formMain, "menuItemStartVP")->trigger();
    // The expected record is a single line with the current directory of the test process. A table
    // launch would add the lines for -play and the path after it.
    QCOMPARE(waitForFile(simulator + ".record"), std::filesystem::current_path().string() + "\n");
    QVERIFY(!app.tableLauncher->closeWatch().isActive());
}

// The simulators stand in as scripts: one that keeps running until it is ended, one that
// fails at once writing to its error output.
void TestMainWindow::playingIsShownAndASecondStartAsksFirst() {
    test::Collection collection;
    const std::string simulator = test::writeLingeringStandIn(collection.dir, "VPinballX_GL");
    test::LingeringStandIns running(simulator);
    collection.writeConfig("1", 0, {collection.tables()}, simulator, "", false);
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    TFormMain& form = *app.formMain;
    form.show();
    app.FormShow();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QListWidget* list = child<QListWidget>(form, "ListBox");
    QCOMPARE(list->item(4)->text(), QStringLiteral("Old Timer 2"));
    test::doubleClickListItem(list, list->item(4));
    QVERIFY(waitForFile(simulator + ".record").find("Old Timer.vpt") != std::string::npos);
    QLabel* status = child<QLabel>(form, "LabelPlaying");
    QCOMPARE(status->text(), QStringLiteral("Playing Old Timer"));
    QVERIFY(status->isVisible());
    QVERIFY(prompts.shown.empty());

    // Enter on another table while it runs: asked first; No starts nothing.
    std::filesystem::remove(simulator + ".record");
    test::clickListItem(list, list->item(2));  // Fantasy 1
    // The answer has to be set before the key is sent, because the question is asked and answered
    // while the key event is being handled.
    prompts.answers = {PromptResult::No};
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(prompts.shown.size(), std::size_t(1));
    QCOMPARE(prompts.shown[0].kind, PromptKind::Question);
    QCOMPARE(prompts.shown[0].text, std::string("Old Timer is still running. Start Fantasy anyway?"));
    QCOMPARE(status->text(), QStringLiteral("Playing Old Timer"));
    QVERIFY(!std::filesystem::exists(simulator + ".record"));

    // Yes starts the second one.
    prompts.answers = {PromptResult::Yes};
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(prompts.shown.size(), std::size_t(2));
    QVERIFY(waitForFile(simulator + ".record").find("Fantasy.vpt") != std::string::npos);
    // The label follows the latest start, although two simulators are running now. When the older
    // one ends, its end must not overwrite the label, and that is checked next.
    QCOMPARE(status->text(), QStringLiteral("Playing Fantasy"));

    // The first ends: the second still plays; then the second ends.
    QVERIFY(running.end(1));
    // Both conditions are joined into one value so that they are checked at the same moment:
    // something is still running and the label still names "Fantasy".
    QTRY_COMPARE_WITH_TIMEOUT(app.tableLauncher->anyRunning() && status->text() == "Playing Fantasy", true,
                              30000);
    QVERIFY(running.end(2));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Fantasy has ended"), 30000);
    QVERIFY(!app.tableLauncher->anyRunning());
    // Ended by someone, not failed: no message; a new start asks nothing.
    QCOMPARE(prompts.shown.size(), std::size_t(2));
    std::filesystem::remove(simulator + ".record");
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(waitForFile(simulator + ".record").find("Fantasy.vpt") != std::string::npos);
    QCOMPARE(prompts.shown.size(), std::size_t(2));
    running.endAll();
    QTRY_VERIFY_WITH_TIMEOUT(!app.tableLauncher->anyRunning(), 30000);
}

// The simulator stands in as a script that runs until the test ends it.
void TestMainWindow::theEndOfAPlayIsToldWithItsRunTime() {
    test::Collection collection;
    const std::string simulator = test::writeLingeringStandIn(collection.dir, "VPinballX_GL");
    test::LingeringStandIns running(simulator);
    collection.writeConfig("1", 0, {collection.tables()}, simulator, "", false);
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    // The listener registers with the launcher that app owns. It is declared after app and is
    // therefore destroyed first, while the launcher still exists.
    PlayRecord plays(*app.tableLauncher);
    TFormMain& form = *app.formMain;
    form.show();
    app.FormShow();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QListWidget* list = child<QListWidget>(form, "ListBox");
    QCOMPARE(list->item(4)->text(), QStringLiteral("Old Timer 2"));
    // The two times enclose the play: this one is taken before the double click, the other after
    // the end was reported. If the simulator started 10 ms after the first and ended 200 ms later,
    // a run time of 200 ms fits within the 210 ms or more between them.
    const auto before = std::chrono::steady_clock::now();
    test::doubleClickListItem(list, list->item(4));
    QVERIFY(waitForFile(simulator + ".record").find("Old Timer.vpt") != std::string::npos);
    QCOMPARE(plays.started.size(), std::size_t(1));
    QCOMPARE(plays.started[0].name, std::string("Old Timer"));
    QCOMPARE(plays.started[0].tablePath, collection.tables() + "Old Timer.vpt");
    QVERIFY(plays.finished.empty());

    QVERIFY(running.end(1));
    QTRY_COMPARE_WITH_TIMEOUT(plays.finished.size(), std::size_t(1), 30000);
    const auto after = std::chrono::steady_clock::now();
    QCOMPARE(plays.finished[0].run.tablePath, collection.tables() + "Old Timer.vpt");
    QVERIFY(plays.finished[0].runTime > std::chrono::steady_clock::duration::zero());
    QVERIFY(plays.finished[0].runTime <= after - before);
    // The window was told as well, before this listener: the status line says it has ended.
    QCOMPARE(child<QLabel>(form, "LabelPlaying")->text(), QStringLiteral("Old Timer has ended"));
    QVERIFY(prompts.shown.empty());
}

void TestMainWindow::aSimulatorThatFailsAtOnceIsTold_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("soon");  // within the time that counts as "at once"
    QTest::addColumn<QString>("message");
    const QString lines = QStringLiteral(
        "The last lines it wrote to its error output:\r\n\r\nline 3\r\nline 4\r\nline 5\r\nfatal: cannot "
        "open display\r\n\r\nAll of it is in \"%1TablecrateSimulator.log\".");
    QTest::newRow("fails at once") << 3 << true
                                   << QStringLiteral(
                                          "Old Timer ended right after its start with an error (exit "
                                          "status 3).\r\n\r\n") +
                                          lines;
    // The two rows without a message separate the conditions. An exit status of 0 is no error
    // however soon it comes, and a status of 3 after the quick period is not reported either. Both
    // have to be true for the message: a failing status and an early end.
    QTest::newRow("ends well at once") << 0 << true << QString();
    QTest::newRow("fails after a long play") << 3 << false << QString();
}

void TestMainWindow::aSimulatorThatFailsAtOnceIsTold() {
    QFETCH(int, status);
    QFETCH(bool, soon);
    QFETCH(QString, message);
    test::Collection collection;
    const std::string simulator = test::writeFailingStandIn(
        collection.dir, "VPinballX_GL",
        {"line 1", "line 2", "line 3", "line 4", "line 5", "fatal: cannot open display"}, status);
    collection.writeConfig("1", 0, {collection.tables()}, simulator, "", false);
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    TFormMain& form = *app.formMain;
    form.show();
    app.FormShow();
    // These two settings are changed before the launch, since the simulator may end at once and
    // they have to be in force by then.
    app.tableLauncher->quotedLines = 4;
    // "At once" is a time from the start; here it is either endless or nothing.
    app.tableLauncher->quickEnd = soon ? std::chrono::steady_clock::duration(std::chrono::hours(1))
                                       : std::chrono::steady_clock::duration::zero();
    QListWidget* list = child<QListWidget>(form, "ListBox");
    test::clickListItem(list, list->item(4));  // Old Timer 2
    QTest::keyClick(list, Qt::Key_Return);
    // The label reads "has ended" for a failure as well as for an ordinary end, so it serves as
    // the signal for all rows. The message is then checked without further waiting, so it has to
    // be shown no later than the label changes.
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(form, "LabelPlaying")->text(),
                              QStringLiteral("Old Timer has ended"), 30000);
    if (message.isEmpty()) {
        QVERIFY(prompts.shown.empty());
    } else {
        QCOMPARE(prompts.shown.size(), std::size_t(1));
        QCOMPARE(prompts.shown[0].kind, PromptKind::Error);
        QCOMPARE(QString::fromStdString(prompts.shown[0].text),
                 message.arg(QString::fromStdString(collection.program())));
    }
    // The error output went to the program directory, not to ours.
    QVERIFY(test::TempDir::readFile(collection.program() + "TablecrateSimulator.log")
                .starts_with("line 1\nline 2\n"));
}

// The View menu: the nine types, switched at once without a question; the window keeps its
// size (and its maximized state) where the new type has no place of its own, and the table
// stays selected.
void TestMainWindow::theViewMenuSwitchesAtOnce_data() {
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("placeOfItsOwn");
    QTest::newRow("normal window") << false << false;
    QTest::newRow("maximized window") << true << false;
    QTest::newRow("type with a place of its own") << false << true;
}

// The test goes from a list to a grid, on to a tree and back, and follows the same table through
// each step. The data rows vary the window: normal, maximized, or with a stored place for the
// grid.
void TestMainWindow::theViewMenuSwitchesAtOnce() {
    QFETCH(bool, maximized);
    QFETCH(bool, placeOfItsOwn);
    test::Collection collection;
    collection.writeConfig("1", 0, {collection.tables()});
    // The name follows the rule of type plus one: the grid is type 1, so configuration 1 keeps its
    // settings in "Tablecrate1D2.ini". It is written before the start and holds a place and a size
    // that differ from the 900 by 640 set below.
    if (placeOfItsOwn)
        collection.dir.write("Tablecrate1D2.ini",
                             "302\r\nLeft: 40\r\nTop: 30\r\nWidth: 610\r\nHeight: 420\r\n");
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    test::ModalAnswers modal;
    Application app(collection.program(), {});
    TFormMain& form = *app.formMain;
    form.show();
    app.FormShow();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (maximized) {
        form.showMaximized();
        QTRY_VERIFY(form.isMaximized());
    } else {
        form.resize(900, 640);
    }
    // The size is taken after the window has been resized or maximized, and is the reference for
    // the rows in which the grid has no settings of its own.
    const QSize size = form.size();
    QListWidget* list = child<QListWidget>(form, "ListBox");
    test::clickListItem(list, list->item(2));  // Fantasy 1

    QMenu* view = child<QMenu>(form, "menuView");
    QStringList captions;
    for (QAction* item : view->actions())
        if (!item->isSeparator()) captions << item->text().remove(QLatin1Char('&'));
    QCOMPARE(captions,
             (QStringList{"Simple List", "Compact List", "List Multi Window", "Simple Grid", "Compact Grid",
                          "Grid Multi Window", "Simple Tree", "Compact Tree", "Tree Multi Window"}));
    QVERIFY(child<QAction>(form, "menuItemViewSimpleList")->isChecked());

    child<QAction>(form, "menuItemViewSimpleGrid")->trigger();
    // The type numbers do not follow the order of the menu. "Simple Grid" is the fourth item but
    // type 1, and "Compact Tree" is the eighth item but type 6.
    QCOMPARE(form.display()->typeNumber(), 1);
    QCOMPARE(app.state.displayType, 1);
    QVERIFY(child<QAction>(form, "menuItemViewSimpleGrid")->isChecked());
    QVERIFY(prompts.shown.empty());
    QVERIFY(modal.seen.empty());
    // The configuration keeps the type; the list's settings were saved.
    QVERIFY(collection.dir.read("Tablecrate1.ini").find("\r\nDisplayType: 1\r\n") != std::string::npos);
    // This is the file of the display that was left, type 0. It has to be saved on switching and
    // not just on closing, or its last settings would be lost.
    QVERIFY(std::filesystem::exists(collection.dir / "Tablecrate1D1.ini"));
    QCOMPARE(TMainDisplay::entryKey(form.display()->selectedEntry()), std::string("Fantasy/1/Original"));
    // The grid has seven rows: one for the headings and six for the tables.
    QCOMPARE(child<TStringGridGV>(form, "StringGrid")->rowCount(), 7);  // the tables stay loaded
    if (placeOfItsOwn) {
        QTRY_COMPARE(form.frameGeometry().size(), QSize(610, 420));  // the outer frame
    } else {
        // A type without stored settings must leave the window as it was. Applying a default size
        // here would end the maximized state or change the 900 by 640.
        QCOMPARE(form.isMaximized(), maximized);
        QCOMPARE(form.size(), size);
    }

    // On to a tree and back to the list: still the same table.
    child<QAction>(form, "menuItemViewCompactTree")->trigger();
    QCOMPARE(form.display()->typeNumber(), 6);
    QCOMPARE(TMainDisplay::entryKey(form.display()->selectedEntry()), std::string("Fantasy/1/Original"));
    child<QAction>(form, "menuItemViewSimpleList")->trigger();
    QCOMPARE(form.display()->typeNumber(), 0);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Fantasy 1"));
    QVERIFY(rows(child<QListWidget>(form, "ListBoxShow")).contains("Original"));
    QVERIFY(prompts.shown.empty());
}

// Two configurations: the chooser comes before the main window is drawn, offers the last
// started one first, and "Always start with this one" skips it until the configuration
// dialog undoes it; Switch Configuration still asks, with the current one preselected.
void TestMainWindow::theChooserComesFirstRemembersAndCanBeSkipped() {
    test::Collection collection;
    collection.dir.write("other/Fantasy.vpt", "another fantasy");
    collection.dir.write("TablecrateConfigs.ini", "All Tables\r\nOne Table\r\n");
    collection.writeConfig("1", 8, {collection.tables()});
    collection.writeConfig("2", 0, {collection.dir / "other/"});
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    {
        Application app(collection.program(), {});
        // The starting values are the opposite of what is expected, so the checks fail if the
        // handler does not run: true for a window that has to be undrawn, and -1 for a row that
        // has to be 0.
        bool mainWindowDrawn = true;
        int preselected = -1;
        test::ModalAnswers modal([&](QWidget* window) {
            auto* names = child<QListWidget>(window, "ListBoxConfigurations");
            mainWindowDrawn = app.formMain->isVisible();
            preselected = names->currentRow();
            test::clickListItem(names, names->item(1));
            QTest::keyClick(child<QCheckBox>(window, "CheckBoxAlwaysStart"), Qt::Key_Space);
            QTest::mouseClick(child<QPushButton>(window, "ButtonStart"), Qt::LeftButton);
        });
        // showMainWindow() is used in place of FormShow() because the order of the chooser and the
        // window is what is tested. It asks first and then shows the window; the loading follows
        // later, hence the wait for startedUp().
        app.showMainWindow();
        QCOMPARE(modal.seen, std::vector<std::string>{"FormStartConfiguration"});
        QVERIFY(!mainWindowDrawn);
        QCOMPARE(preselected, 0);
        QTRY_VERIFY(app.startedUp());
        QCOMPARE(modal.seen.size(), std::size_t(1));  // not asked again by the start-up
        QCOMPARE(app.state.configId, std::string("2"));
        QCOMPARE(rows(child<QListWidget>(app.formMain, "ListBox")), QStringList{"Fantasy 1"});
        // Row 1 of the list is stored as configuration number 2, and the ticked box as 1. Later
        // starts read both values.
        QCOMPARE(collection.dir.read("TablecrateStart.ini"),
                 std::string("LastConfiguration: 2\r\nAlwaysStart: 1\r\n"));

        // Switch Configuration asks, with the current one and the box as they are.
        modal.forget();
        modal.setHandler([&](QWidget* window) {
            preselected = child<QListWidget>(window, "ListBoxConfigurations")->currentRow();
            QVERIFY(child<QCheckBox>(window, "CheckBoxAlwaysStart")->isChecked());
            // Escape has to leave both the configuration and the box unchanged. The handler checks
            // the state it finds and then leaves, so a later difference would come from the
            // cancelled dialog.
            QTest::keyClick(window, Qt::Key_Escape);  // keeps the configuration
        });
        child<QAction>(app.formMain, "menuItemSwitchConfiguration")->trigger();
        QCOMPARE(modal.seen.size(), std::size_t(2));
        QCOMPARE(preselected, 1);
        QCOMPARE(app.state.configId, std::string("2"));
        app.formMain->close();
    }
    {
        // The next start asks nothing.
        Application app(collection.program(), {});
        test::ModalAnswers modal;
        app.showMainWindow();
        QTRY_VERIFY(app.startedUp());
        QVERIFY(modal.seen.empty());
        QCOMPARE(app.state.configId, std::string("2"));

        // The configuration dialog undoes it (OK keeps the name).
        QCheckBox* always = child<QCheckBox>(app.formConfig, "CheckBoxAlwaysStart");
        // The handler does nothing, so the configuration dialog stays open and the lines below
        // operate it directly. This works because triggering the menu item returns while the
        // dialog is still open.
        modal.setHandler([&](QWidget*) {});
        child<QAction>(app.formMain, "menuItemConfiguration")->trigger();
        QTRY_VERIFY(app.formConfig->isVisible());
        QVERIFY(always->isVisible() && always->isChecked());
        QTest::keyClick(always, Qt::Key_Space);
        QVERIFY(!always->isChecked());
        // OK asks for the configuration's name, so the answer has to be ready before the click.
        // Giving the same name keeps configuration 2 in place.
        prompts.texts = {std::string("One Table")};
        QTest::mouseClick(child<QPushButton>(app.formConfig, "ButtonClose"), Qt::LeftButton);
        QCOMPARE(collection.dir.read("TablecrateStart.ini"),
                 std::string("LastConfiguration: 2\r\nAlwaysStart: 0\r\n"));
        app.formMain->close();
    }
    // Asked again, the last one first.
    Application app(collection.program(), {});
    int preselected = -1;
    test::ModalAnswers modal([&](QWidget* window) {
        preselected = child<QListWidget>(window, "ListBoxConfigurations")->currentRow();
        QVERIFY(!child<QCheckBox>(window, "CheckBoxAlwaysStart")->isChecked());
        // Return in the list accepts the preselected row, so the user can start the last
        // configuration again without using the mouse.
        QTest::keyClick(child<QListWidget>(window, "ListBoxConfigurations"), Qt::Key_Return);
    });
    app.showMainWindow();
    QCOMPARE(modal.seen, std::vector<std::string>{"FormStartConfiguration"});
    QCOMPARE(preselected, 1);
    QTRY_VERIFY(app.startedUp());
    QCOMPARE(app.state.configId, std::string("2"));
    app.formMain->close();
}

// Every menu of the menu bar and every item of every menu (also the popup menu, the
// administrator's menu and the submenus) can be reached by a letter of its own.
void TestMainWindow::everyMenuAndItemHasItsOwnLetter() {
    // The administrator switch makes the administrator's menu visible. Without it the menu would
    // be skipped below as hidden, and its letters would go unchecked.
    Started run(8, {"-admin"});
    auto checkLetters = [](const QList<QAction*>& items, const QString& where) {
        QSet<QString> letters;
        int shown = 0;
        for (QAction* item : items) {
            // Hidden items and separators cannot be reached by a key, so they need no letter and
            // may not count as a clash. The number of items shown is kept so that a menu in which
            // everything is hidden is reported.
            if (!item->isVisible() || item->isSeparator()) continue;
            ++shown;
            const QString letter = letterOf(item->text());
            QVERIFY2(!letter.isEmpty(), qPrintable(where + ": no letter in " + item->text()));
            QVERIFY2(!letters.contains(letter), qPrintable(where + ": " + letter + " twice"));
            letters << letter;
        }
        QVERIFY2(shown > 0, qPrintable(where));
    };
    QMenuBar* bar = run.app->formMain->menuBar();
    checkLetters(bar->actions(), "menu bar");
    // A menu's items get their letters as it opens.
    QList<QMenu*> menus;
    for (QAction* title : bar->actions())
        if (title->isVisible() && title->menu()) menus << title->menu();
    // The popup menu does not hang in the menu bar, so it is added by hand. The list works as a
    // queue: submenus found along the way are appended and are checked after the menus already
    // waiting.
    menus << run.app->formMain->popupMenu();
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        // The menu really has to be opened before the check, not just read. It is closed at the
        // end of the step so that the next one opens alone.
        menu->popup(run.app->formMain->geometry().center());
        QTRY_VERIFY(menu->isVisible());
        checkLetters(menu->actions(), menu->objectName() + " " + menu->title());
        for (QAction* item : menu->actions())
            if (item->isVisible() && item->menu()) menus << item->menu();
        menu->close();
    }
    // The captions read as they did: only the marks are new.
    QCOMPARE(child<QAction>(run.app->formMain, "menuItemConfiguration")->text().remove('&'),
             QStringLiteral("Configuration..."));
}

// Extra > "Show Missing Files" by the keyboard alone: Alt and the menu's letter, the item's
// letter; Escape closes the report, and the keys go to the tables again.
void TestMainWindow::theKeyboardReachesTheReportsAndEscapeCloses() {
    Started run;
    QWidget* list = child<QListWidget>(run.app->formMain, "ListBox");
    QTRY_COMPARE(QApplication::focusWidget(), list);
    auto* extra = child<QMenu>(run.app->formMain, "menuExtra");
    const QString menuLetter = letterOf(extra->title());
    QVERIFY(!menuLetter.isEmpty());
    // The letter is taken from the menu's caption and not written out, so the test holds when the
    // letters are distributed differently.
    QTest::keySequence(list, QKeySequence(QStringLiteral("Alt+") + menuLetter));
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(extra));
    auto* missingFiles = child<QAction>(run.app->formMain, "menuItemShowMissingFilesforExistingTables");
    const QString itemLetter = letterOf(missingFiles->text());
    QVERIFY(!itemLetter.isEmpty());
    // The letter is turned into a key code by way of a key sequence: the text "M" gives Qt::Key_M.
    // In an open menu the letter is pressed without Alt.
    QTest::keyClick(extra, QKeySequence(itemLetter)[0].key());
    QWidget* report = run.app->formShowText;
    QTRY_VERIFY(report->isVisible());
    QCOMPARE(report->windowTitle(), QStringLiteral("Missing Files"));
    QVERIFY(!extra->isVisible());
    // Where its keys go while it is the active window.
    QTest::keyClick(report->focusWidget() ? report->focusWidget() : report, Qt::Key_Escape);
    QTRY_VERIFY(report->isHidden());
    run.app->formMain->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), list);
}

// F10 opens the first menu; Shift+F10 opens the popup menu at the selected row, as the menu
// key does.
void TestMainWindow::f10AndShiftF10OpenTheMenus() {
    Started run;
    auto* list = child<QListWidget>(run.app->formMain, "ListBox");
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
    QTest::keyClick(list, Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(run.app->formMain->systemMenu()));
    // Two Escapes are needed: the first closes the open menu, the second takes the keyboard away
    // from the menu bar. After that the focus has to be back in the list.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!run.app->formMain->systemMenu()->isVisible());
    QTest::keyClick(run.app->formMain->menuBar(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));

    const int before = list->currentRow();
    // The popup menu opens at the selected row, so a row is selected first. The check that the row
    // moved on by one also shows that the keys arrive in the list again after the menus.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), before + 1);
    QMenu* popup = run.app->formMain->popupMenu();
    QRect placeByShiftF10;
    // Shift+F10 has to come first: its place is stored in the first pass and compared with that of
    // the menu key in the second. Both keys must open the menu at exactly the same place.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        QTest::keyClick(list, key, modifiers);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(popup));
        // At the selected row.
        const QRect row = list->visualItemRect(list->currentItem());
        // The row's rectangle is relative to the list's viewport, while a popup's place is given
        // in screen coordinates, so the corner is converted before the comparison.
        const QPoint rowBottom = list->viewport()->mapToGlobal(row.bottomLeft());
        // A distance of up to one row height is allowed. With a row 18 pixels high that ends at
        // 200, the top of the menu may lie between 182 and 218.
        QVERIFY2(std::abs(popup->geometry().top() - rowBottom.y()) <= row.height(),
                 qPrintable(
                     QString("popup at %1, row ends at %2").arg(popup->geometry().top()).arg(rowBottom.y())));
        if (key == Qt::Key_F10)
            placeByShiftF10 = popup->geometry();
        else
            QCOMPARE(popup->geometry(), placeByShiftF10);
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
    }
}

// The view holding the tables has the keys at start and after the configuration dialog's OK,
// also when OK switched to another display type: no button takes them.
void TestMainWindow::theTablesHaveTheFocusAtStartAndAfterAConfiguration() {
    Started run;
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(child<QListWidget>(run.app->formMain, "ListBox")));
    // The shortcut is sent to the widget that has the focus, as a key press would be, so it also
    // shows that the list does not keep Ctrl+C for itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                    Qt::ControlModifier);  // System > Configuration...
    QTRY_VERIFY(run.app->formConfig->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(run.app->formConfig));
    child<QRadioButton>(run.app->formConfig, "RadioButtonSimpleGrid")->setChecked(true);
    run.prompts.texts = {std::string("Standard Configuration")};
    // Space presses the button that receives it, so OK is used without the mouse here. The name
    // asked for on closing is already waiting in the scripted texts.
    QTest::keyClick(child<QPushButton>(run.app->formConfig, "ButtonClose"), Qt::Key_Space);
    QTRY_VERIFY(run.app->formConfig->isHidden());
    QCOMPARE(run.app->formMain->display()->typeNumber(), 1);
    run.app->formMain->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(child<QWidget>(run.app->formMain, "StringGrid")));
    // And the keys work there: Enter on the selected table plays it (no simulator: said so).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(run.prompts.messages().size(), std::size_t(1));
}

// Each dialog opened from the main window has a default button (Enter) and closes on
// Escape, as its Cancel or Close button does; the tables have the keys again afterwards.
void TestMainWindow::dialogsHaveADefaultButtonAndEscapeCloses() {
    Started run;
    auto* list = child<QListWidget>(run.app->formMain, "ListBox");
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
    list->setCurrentRow(0);
    struct Dialog {
        std::function<void()> open;
        QWidget* window;
        const char* defaultButton;
    };
    auto trigger = [&](const char* item) {
        // The item's name is captured by value because the parameter is gone when the function is
        // called later; run is captured by reference and outlives the array of dialogs.
        return [&run, item] { child<QAction>(run.app->formMain, item)->trigger(); };
    };
    const Dialog dialogs[] = {
        {trigger("menuItemAbout"), run.app->aboutBox, "OKButton"},
        {trigger("DirectWebLinks1"), run.app->formLinks, "ButtonClose"},
        {trigger("menuItemConfiguration"), run.app->formConfig, "ButtonClose"},
        {trigger("menuItemExportTableInformation"), run.app->formExport, "ButtonSave"},
        {trigger("menuItemEdit"), run.app->formEdit, "ButtonSave"},
    };
    for (const Dialog& dialog : dialogs) {
        const QString name = dialog.window->objectName();
        // Both results start as false and are set by the answer function, so a dialog that does
        // not open is reported as a failure.
        bool closedByEscape = false;
        bool defaultButton = false;
        auto answer = [&](QWidget* window) {
            // The default button is read before Escape is sent, while the dialog is still open.
            // Asking for a child by this name also ties the test to the dialog's button names.
            defaultButton = child<QPushButton>(window, dialog.defaultButton)->isDefault();
            // Where the dialog's keys go while it is the active window.
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
            closedByEscape = !window->isVisible();
            // A dialog that ignores Escape is closed here all the same. Otherwise a dialog that
            // waits would hold up the test, and the checks below could not name it.
            if (window->isVisible()) window->close();
        };
        test::ModalAnswers modal(answer);
        dialog.open();
        // The dialogs that do not wait are answered here.
        if (!dialog.window->isModal() && dialog.window->isVisible()) answer(dialog.window);
        QTRY_VERIFY2(dialog.window->isHidden(), qPrintable(name));
        QVERIFY2(defaultButton, qPrintable(name + ": no default button"));
        QVERIFY2(closedByEscape, qPrintable(name + ": Escape did not close it"));
        run.app->formMain->activateWindow();
        // The focus is checked after each dialog and not just at the end, so a dialog that leaves
        // the keys elsewhere is found in its own pass and does not disturb the next one.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
    }
}

TABLECRATE_GUI_TEST(TestMainWindow)
#include "test_mainwindow.moc"
