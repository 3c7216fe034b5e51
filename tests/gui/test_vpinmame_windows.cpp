// The "VPinMame" menu, the ROM browser, the emulation window and the information dialog,
// driven through their menu items, buttons and the grid with scripted prompts.
// libpinmame cannot run here: the program loads a stand-in library of the tests
// (tests/pinmame_standin) with the same C functions and signatures, found through the
// program's own search beside the configured Visual Pinball executable.
#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "core/messages.h"
#include "display/gui/stringgridgv.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "matching/gui/forminitialisation.h"
#include "support/scriptedprompts.h"
#include "vpinmame/controller.h"
#include "vpinmame/gui/formemulation.h"
#include "vpinmame/gui/formvpinmame.h"
#include "vpinmame/gui/formvpinmameinfo.h"
#include "vpinmame/gui/pinmamekeys.h"

using tc::test::child;

using namespace tc;

namespace {

// The collection with a Visual Pinball directory that carries the stand-in library, and a
// PinMAME directory whose roms/ holds the ROMs of six of the stand-in's twelve games.
struct PinMameCollection {
    // Declared first, so its directory exists before the constructor body writes into it.
    test::Collection collection;
    // Ends in a slash. removeRoms appends "roms/" straight to it, and the information window's
    // test looks for this exact text.
    std::string pinmameDir;

    // Puts on disk what the program reads when it starts, so a setup has to be complete before an
    // Application is built on it. Passing false leaves the library out, which makes the program's
    // search for it fail; the ROM files and the configuration are written either way.
    explicit PinMameCollection(bool withLibrary = true,
                               std::vector<std::string> roms = {"afm_113", "tz_92", "mm_109c", "proto1",
                                                                "zzz_test", "abc_100"}) {
        const std::string vpx = collection.dir / "vpx/VPinballX_GL";
        // A few bytes of text are enough here, as the path serves to lead the search to its
        // directory. copy_file creates no directories, so vpx has to exist before the copy below.
        collection.dir.write("vpx/VPinballX_GL", "simulator");
        // copy_file throws when the source is missing or the target exists, so a wrong build path
        // ends the setup instead of looking like an absent library.
        if (withLibrary)
            std::filesystem::copy_file(TABLECRATE_PINMAME_STANDIN, collection.dir / "vpx/libpinmame.so.3.6");
        pinmameDir = collection.dir / "pinmame/";
        std::filesystem::create_directories(pinmameDir + "roms");
        for (const std::string& rom : roms) addRoms(rom);
        collection.writeConfig("1", 8, {collection.tables()}, vpx);
        // The settings of the emulator follow the older keys.
        std::string config = collection.dir.read("Tablecrate1.ini");
        // Appended to the text read back, so what writeConfig put into the file stays. This has to
        // come after writeConfig, because the new line extends that result.
        collection.dir.write("Tablecrate1.ini", config + "PinMAMEPath: " + pinmameDir + "\r\n");
    }
    // The file holds three letters and is no real archive: a game counts as having its ROMs by the
    // file's name alone. Tests also call this after the program has started, to change what the
    // library finds.
    void addRoms(const std::string& rom) const {
        collection.dir.write("pinmame/roms/" + rom + ".zip", "zip");
    }
    // remove() returns false for a file that is not there and throws nothing, so a misspelt ROM
    // name passes silently and shows up in a later comparison.
    void removeRoms(const std::string& rom) const {
        std::filesystem::remove(pinmameDir + "roms/" + rom + ".zip");
    }
};

// Finds the action by its object name, whether or not its menu is visible. findChild returns null
// for an unknown name and the callers dereference the result at once, so renaming an action in the
// form means renaming it here.
QAction* menuItem(Application& app, const char* name) {
    return app.formMain->findChild<QAction*>(QString::fromLatin1(name));
}

// Reads the rows in the order shown. Row 0 is the heading and is skipped, so a grid with six games
// has a rowCount of 7 and gives six texts. Note that cell() takes the column first.
QStringList column(const TStringGridGV* grid, int col) {
    QStringList texts;
    for (int row = 1; row < grid->rowCount(); ++row) texts << QString::fromStdString(grid->cell(col, row));
    return texts;
}

// Every row's game index names the game whose ROM name the row shows.
void verifyRowsCarryTheirGames(TFormVPinMame* browser, TController& controller) {
    // A failing QVERIFY or QCOMPARE returns from this helper alone. The failure is recorded, but
    // the calling test carries on with its next line.
    const TStringGridGV* grid = child<TStringGridGV>(browser, "StringGrid");
    for (int row = 1; row < grid->rowCount(); ++row) {
        // The index counts in the controller's list, not in the grid, and must follow its row
        // through sorting. A row without a game gives -1, so this helper suits grids that hold
        // games.
        const int index = browser->gameIndexOfRow(row);
        QVERIFY(index >= 0);
        QCOMPARE(controller.game(index).romName, grid->cell(3, row));
        QCOMPARE(controller.game(index).description, grid->cell(0, row));
    }
}

// Rows count from the heading as 0, while the model starts at the first game: row 5 is model row
// 4. visualRect answers in viewport coordinates, hence the click on the viewport; the row has to
// be scrolled into view for the click to land.
void clickRow(TStringGridGV* grid, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void clickHeading(TStringGridGV* grid, int col) {
    QHeaderView* header = grid->horizontalHeader();
    // Aims at the middle of the section, because a press near its edge would start a change of
    // width instead of a sort.
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2));
}

// The order expected on first showing for the default ROMs, by description. Row 1 is therefore
// abc_100 and row 5 is tz_92, which the test of the emulation window relies on.
const QStringList kDescriptionsSorted = {"Ace Ball Classic",         "Attack from Mars (1.13)",
                                         "Medieval Madness (1.09C)", "Prototype One",
                                         "Twilight Zone (9.2)",      "Zebra Test Rom"};

}  // namespace

class TestVPinMameWindows : public QObject {
    Q_OBJECT

private slots:
    void withoutTheLibraryTheMenuStaysHidden() {
        PinMameCollection setup(false);
        ScriptedPrompts prompts;
        // Declared before app and so destroyed after it: the scope covers the program's
        // construction and its teardown as well. The other tests keep the same order.
        PromptsScope scope(prompts);
        Application app(setup.collection.program(), {});
        app.FormShow();
        QVERIFY(!app.state.controllerConnected);
        QVERIFY(!child<QMenu>(app.formMain, "menuVPinMame")->menuAction()->isVisible());
        // The counterpart to the line above: a neighbouring item is still visible, so the missing
        // menu is due to the library and not to a main window without menus.
        QVERIFY(child<QAction>(app.formMain, "menuItemStartVP")->isVisible());
        // the shortcuts' actions do nothing
        menuItem(app, "menuItemShowROMsInformation")->trigger();
        menuItem(app, "menuItemShowVPinMameInformation")->trigger();
        // Both windows are created even without the library, which is why they can be asked here.
        // Together with the empty list of prompts this shows that the two actions end silently,
        // without an error message.
        QVERIFY(app.formVPinMame->isHidden());
        QVERIFY(app.formVPinMameInfo->isHidden());
        QVERIFY(prompts.shown.empty());
    }

    void theBrowserListsSortsAndChecksTheGames() {
        PinMameCollection setup;
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        Application app(setup.collection.program(), {});
        app.FormShow();
        // True here means that the search beside the configured executable found the library and
        // loaded it.
        QVERIFY(app.state.controllerConnected);
        QVERIFY(child<QMenu>(app.formMain, "menuVPinMame")->menuAction()->isVisible());
        QAction* roms = menuItem(app, "menuItemShowROMsInformation");
        QCOMPARE(roms->text(), QStringLiteral("Show ROMs Information"));
        QCOMPARE(roms->shortcut(), QKeySequence("Ctrl+O"));

        roms->trigger();
        TFormVPinMame* browser = app.formVPinMame;
        QVERIFY(browser->isVisible());
        QCOMPARE(browser->windowTitle(), QStringLiteral("Available VPinMame ROMs"));
        // Once the trigger has returned, the initialisation window must be gone and the busy count
        // back at zero; otherwise the user would be left with a program that still looks occupied.
        QVERIFY(app.formInitialisation->isHidden());
        QCOMPARE(prompts.busyDepth, 0);
        TStringGridGV* grid = child<TStringGridGV>(browser, "StringGrid");
        QCOMPARE(QString::fromStdString(grid->cell(0, 0)), QStringLiteral("Table"));
        QCOMPARE(QString::fromStdString(grid->cell(4, 0)), QStringLiteral("Clone Of"));
        // Games without a ROM file are left out: the library knows twelve, the setup has files for
        // six.
        QCOMPARE(column(grid, 0), kDescriptionsSorted);
        QCOMPARE(column(grid, 3),
                 (QStringList{"abc_100", "afm_113", "mm_109c", "proto1", "tz_92", "zzz_test"}));
        // The clone column comes from the library's data and not from the files: afm_113 names
        // afm_113b, though no afm_113b.zip exists in this setup.
        QCOMPARE(column(grid, 4), (QStringList{"", "afm_113b", "", "", "", ""}));
        // Listing a game does not check it, so the state column starts the same in the six rows.
        // QStringList(6, text) builds six copies of the text.
        QCOMPARE(column(grid, 5), QStringList(6, "Not Checked"));
        for (int col = 0; col < 6; ++col) QVERIFY(grid->colWidth(col) >= TFormVPinMame::kColumnWidths[col]);
        TController& controller = *app.vpinMameController;
        verifyRowsCarryTheirGames(browser, controller);

        // a click on the year heading sorts by year; the rows keep their games
        clickHeading(grid, 1);
        // The first click sorts upwards. The prototype has no year, and its empty text comes
        // before "1979".
        QCOMPARE(grid->sortColumn(), 1);
        QCOMPARE(column(grid, 1), (QStringList{"", "1979", "1993", "1995", "1997", "2001"}));
        verifyRowsCarryTheirGames(browser, controller);
        clickHeading(grid, 1);
        // A second click on the same heading turns the order round, so the empty year moves to the
        // end. The checks below work on this order.
        QCOMPARE(column(grid, 1), (QStringList{"2001", "1997", "1995", "1993", "1979", ""}));

        // checking all ROMs asks the library again for every row's own game
        setup.removeRoms("mm_109c");
        // The file went after the list was filled, so the row for mm_109c stays and its check has
        // to fail. With the rows now sorted by year, "ROMs missing" must land in row 2; using row
        // numbers as game indexes would mark another game.
        QTest::mouseClick(child<QPushButton>(browser, "ButtonAuditAll"), Qt::LeftButton);
        QCOMPARE(column(grid, 3),
                 (QStringList{"zzz_test", "mm_109c", "afm_113", "tz_92", "abc_100", "proto1"}));
        QCOMPARE(column(grid, 5), (QStringList{"ROMs found", "ROMs missing", "ROMs found", "ROMs found",
                                               "ROMs found", "ROMs found"}));
        QVERIFY(app.formInitialisation->isHidden());
        QCOMPARE(prompts.busyDepth, 0);

        // "Check ROMs" on the selected row reports without touching the state column
        setup.addRoms("mm_109c");
        // Row 2 is mm_109c in the descending order by year. Its file is back, so a fresh check and
        // the state column now disagree, which shows below where the answer came from.
        clickRow(grid, 2);
        QCOMPARE(grid->selectedRow(), 2);
        child<QAction>(browser, "menuItemCheckRoms")->trigger();
        QCOMPARE(prompts.messages().back(), std::string("Medieval Madness (1.09C) (mm_109c): ROMs found"));
        // Checking one game leaves it set as the controller's current game.
        QCOMPARE(controller.gameName(), std::string("mm_109c"));
        // Still the result of the last "check all": the single check reports in a message and
        // leaves the cell alone.
        QCOMPARE(QString::fromStdString(grid->cell(5, 2)), QStringLiteral("ROMs missing"));

        // "Show Options" names the game and the library
        child<QAction>(browser, "menuItemShowOptions")->trigger();
        QVERIFY(prompts.messages().back().find("Game: Medieval Madness (1.09C) (mm_109c)") !=
                std::string::npos);
        QVERIFY(prompts.messages().back().find("libpinmame.so.3.6") != std::string::npos);

        // nothing selected
        grid->clearSelection();
        // Without a selection the action has to stop at the error message, before the controller
        // is given anything to run.
        child<QAction>(browser, "menuItemStart")->trigger();
        QCOMPARE(prompts.messages().back(), std::string("No entry selected!"));
        QCOMPARE(prompts.shown.back().kind, PromptKind::Error);
        QVERIFY(!controller.running());

        // the right mouse button opens the popup menu with its three items
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse,
                                     grid->visualRect(grid->model()->index(0, 0)).center());
        // sendEvent returns after the event has been handled, so the menu must open without
        // waiting for a choice. A menu that blocks until it is closed would hang the test here.
        QApplication::sendEvent(grid->viewport(), &rightClick);
        QVERIFY(child<QMenu>(browser, "PopupMenu")->isVisible());
        QCOMPARE(child<QMenu>(browser, "PopupMenu")->actions().size(), 3);
        // Closed so that the next visibility check proves a new opening and not the old menu still
        // standing.
        child<QMenu>(browser, "PopupMenu")->close();
        // and so do the menu key and Shift+F10
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            // Sent to the grid itself, which takes the keyboard input, while the mouse event above
            // goes to its viewport.
            QTest::keyClick(grid, key, modifiers);
            QVERIFY(child<QMenu>(browser, "PopupMenu")->isVisible());
            child<QMenu>(browser, "PopupMenu")->close();
        }

        // Close, and a new showing fills the grid again
        QTest::mouseClick(child<QPushButton>(browser, "ButtonClose"), Qt::LeftButton);
        QVERIFY(browser->isHidden());
        setup.removeRoms("zzz_test");
        // Filling happens anew on each showing: the removed game is gone and the states are back
        // to "Not Checked". The sort chosen earlier survives, so the list comes up by year,
        // descending, and mm_109c moves to row 1.
        roms->trigger();
        QCOMPARE(column(grid, 3),
                 (QStringList{"mm_109c", "afm_113", "tz_92", "abc_100", "proto1"}));  // by year, descending
        QCOMPARE(column(grid, 5), QStringList(5, "Not Checked"));
        verifyRowsCarryTheirGames(browser, controller);
    }

    void startShowsTheDisplayAndStopEmulationReturns() {
        PinMameCollection setup;
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        Application app(setup.collection.program(), {});
        app.FormShow();
        menuItem(app, "menuItemShowROMsInformation")->trigger();
        TFormVPinMame* browser = app.formVPinMame;
        // Row 5 of the first showing, sorted by description. The comparison below guards this
        // assumption before the game is started.
        clickRow(child<TStringGridGV>(browser, "StringGrid"), 5);
        QCOMPARE(child<TStringGridGV>(browser, "StringGrid")->cell(3, 5), std::string("tz_92"));
        child<QAction>(browser, "menuItemStart")->trigger();
        TController& controller = *app.vpinMameController;
        QVERIFY(controller.running());
        QCOMPARE(controller.gameName(), std::string("tz_92"));
        // The emulation window is looked up as a child of the browser, not of the main window.
        TFormEmulation* emulation = child<TFormEmulation>(browser, "FormEmulation");
        QVERIFY(emulation->isVisible());
        QCOMPARE(emulation->windowTitle(), QStringLiteral("Twilight Zone (9.2)"));
        QCOMPARE(child<QLabel>(emulation, "LabelSplash")->text(),
                 QStringLiteral("To return to Tablecrate, press right mouse button and select \"Stop "
                                "Emulation\" on the DMD!"));
        // the display shows the library's picture: dark on the left, lit on the right
        QTRY_VERIFY(!emulation->Display->picture().isNull());
        const QImage& picture = emulation->Display->picture();
        // One pixel for each dot of the display. With 128 by 32 dots, (0, 0) is the first and
        // (127, 31) the last, one from the dark side and one from the lit side.
        QCOMPARE(picture.size(), QSize(128, 32));
        QCOMPARE(picture.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(127, 31), qRgb(255, 88, 32));
        QVERIFY(prompts.shown.empty());

        // keys typed in the window reach the game: the coin key lights the display
        QTest::keyClick(emulation, Qt::Key_5);
        // This dot was black a moment ago, so its new colour shows that the key went the whole
        // way: window, key code (31 for this key, see the table below), library and back as a new
        // picture.
        QTRY_COMPARE(emulation->Display->picture().pixel(0, 0), qRgb(255, 88, 32));
        QVERIFY(prompts.shown.empty());

        // right mouse button on the display: "Stop Emulation"
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10));
        // Sent to the display and not to the window, because the menu belongs to a right click on
        // the picture.
        QApplication::sendEvent(emulation->Display, &rightClick);
        QVERIFY(child<QMenu>(emulation, "PopupMenu")->isVisible());
        // The caption, with its letter for the keyboard.
        QCOMPARE(child<QAction>(emulation, "menuItemStopEmulation")->text(),
                 QStringLiteral("&Stop Emulation"));
        child<QAction>(emulation, "menuItemStopEmulation")->trigger();
        QVERIFY(!controller.running());
        QVERIFY(emulation->isHidden());
        QVERIFY(browser->isVisible());

        // closing the emulation window stops the game too
        child<QAction>(browser, "menuItemStart")->trigger();
        QVERIFY(controller.running());
        emulation->close();
        QVERIFY(!controller.running());

        // a game the library cannot start: the window goes and the library's reason is shown
        setup.removeRoms("tz_92");
        // The browser still lists the game, as its list dates from before the file was removed, so
        // the start is attempted and fails in the library.
        child<QAction>(browser, "menuItemStart")->trigger();
        // The failure may be reported after the trigger has returned, so the test waits for the
        // window to go before it reads the message.
        QTRY_VERIFY(emulation->isHidden());
        // The program's own sentence with the game's description comes first, then the library's
        // text on a line of its own.
        QCOMPARE(prompts.messages().back(),
                 std::string("VPinMame could not run Twilight Zone (9.2).\ntz_92: ROM set not found"));
        QCOMPARE(prompts.shown.back().kind, PromptKind::Error);
        QVERIFY(browser->isVisible());
    }

    void aLanguageFileTranslatesTheWindowsAndHeadings() {
        PinMameCollection setup;
        // The umlaut is the single byte 0xfc, as in Latin-1, not UTF-8. The literal is split after
        // it because a hex escape takes in every hex digit that follows: the "fe" of "fen" would
        // become part of the number.
        setup.collection.dir.write("German.ini",
                                   "[FormMain]\r\n"
                                   "FormMain.menuItemShowROMsInformation.Caption=ROM-Liste\r\n"
                                   "[FormVPinMame]\r\n"
                                   "FormVPinMame.Caption=Vorhandene ROMs\r\n"
                                   "FormVPinMame.ButtonAuditAll.Caption=Alle pr\xfc"
                                   "fen\r\n"
                                   "FormVPinMame.menuItemStart.Caption=Starten\r\n"
                                   "[FormVPinMameInfo]\r\n"
                                   "FormVPinMameInfo.ButtonShowPathesDialog.Caption=Pfade\r\n"
                                   "[Misc]\r\n"
                                   "RStable=Tisch\r\n"
                                   "RSversion=PinMAME-Version \r\n");
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        // The argument is -l followed directly by the name of the language file without its
        // ending.
        Application app(setup.collection.program(), {"-lGerman"});
        app.FormShow();
        QAction* roms = menuItem(app, "menuItemShowROMsInformation");
        QCOMPARE(roms->text(), QStringLiteral("ROM-Liste"));
        roms->trigger();
        QCOMPARE(app.formVPinMame->windowTitle(), QStringLiteral("Vorhandene ROMs"));
        // The byte 0xfc from the file has to arrive as U+00FC. Reading the file as UTF-8 would
        // spoil this letter.
        QCOMPARE(child<QPushButton>(app.formVPinMame, "ButtonAuditAll")->text(),
                 QStringLiteral("Alle pr\u00fcfen"));
        QCOMPARE(child<QAction>(app.formVPinMame, "menuItemStart")->text(), QStringLiteral("Starten"));
        QCOMPARE(child<TStringGridGV>(app.formVPinMame, "StringGrid")->cell(0, 0), std::string("Tisch"));
        // The file has no entry for this heading, so the built-in English text stays: a partial
        // translation is allowed.
        QCOMPARE(child<TStringGridGV>(app.formVPinMame, "StringGrid")->cell(1, 0), std::string("Year"));
        menuItem(app, "menuItemShowVPinMameInformation")->trigger();
        QCOMPARE(child<QPushButton>(app.formVPinMameInfo, "ButtonShowPathesDialog")->text(),
                 QStringLiteral("Pfade"));
        // The translated text replaces the words before the number, including their closing space,
        // while the number still comes from the library.
        QVERIFY(child<QLabel>(app.formVPinMameInfo, "LabelVersion")->text().startsWith("PinMAME-Version"));
        QVERIFY(child<QLabel>(app.formVPinMameInfo, "LabelVersion")->text().endsWith("3.06"));
    }

    // Rows of key, modifiers, native key symbol and expected code. The symbol is 0 where the Qt
    // key and the modifiers are enough to decide.
    void keysGetTheEmulatorsKeyCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("keySymbol");
        QTest::addColumn<int>("code");
        QTest::newRow("A") << int(Qt::Key_A) << 0 << 0u << 0;
        QTest::newRow("Z") << int(Qt::Key_Z) << 0 << 0u << 25;
        QTest::newRow("coin 5") << int(Qt::Key_5) << 0 << 0u << 31;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 0u << 46;
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 0u << 57;
        // Qt reports the same Key_Shift for both shift keys, so the X11 key symbol has to tell
        // them apart: 0xffe1 gives 93 and 0xffe2 gives 94.
        QTest::newRow("left shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 0xffe1u << 93;
        QTest::newRow("right shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 0xffe2u << 94;
        QTest::newRow("right control") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 0xffe4u << 96;
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << 0u << 66;
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << 0u << 74;
        // The keypad shares its Qt keys with the main block and differs by KeypadModifier. Minus
        // shows it: 87 with the modifier, 60 without.
        QTest::newRow("keypad 0") << int(Qt::Key_0) << int(Qt::KeypadModifier) << 0u << 36;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0u << 90;
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 0u << 87;
        QTest::newRow("minus") << int(Qt::Key_Minus) << 0 << 0u << 60;
        // A key without a code gives -1. It cannot be 0, since 0 is the valid code of A.
        QTest::newRow("none for !") << int(Qt::Key_Exclam) << 0 << 0u << -1;
    }

    void keysGetTheEmulatorsKeyCodes() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, keySymbol);
        QFETCH(int, code);
        // The symbol is passed as the native virtual key, the fifth argument; the scan code and
        // the native modifiers stay 0, so the result must not depend on them.
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), 0, keySymbol, 0);
        QCOMPARE(pinmameKeyCode(event), code);
    }

    void columnsShowTheirWholeTextAndKeepTheUsersWidths_data() {
        QTest::addColumn<int>("points");
        QTest::newRow("8 points") << 8;
        QTest::newRow("16 points") << 16;
    }

    // At the font in use every cell and heading is shown whole ("afm_113b" is not cut to
    // "afm_113"), each column at least as wide as designed; a width the user draws is kept
    // for the next start.
    void columnsShowTheirWholeTextAndKeepTheUsersWidths() {
        QFETCH(int, points);
        // Chosen for their texts: afm_113 and afm_113b differ in the last letter alone, which a
        // narrow column would cut off, and eatpm_l4 brings a long description.
        PinMameCollection setup(true, {"afm_113", "afm_113b", "tz_92", "eatpm_l4", "gw_l5"});
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        QFont font = QApplication::font();
        font.setPointSize(points);
        // Declared outside the block because the second start compares its column with this width.
        int drawn = 0;
        {
            // The first program lives in a block of its own, so it is fully closed before its
            // saved widths are read and before a second one starts on the same files.
            Application app(setup.collection.program(), {});
            app.FormShow();
            // Set before the browser is shown, so that the columns are measured in this font. The
            // grid takes it over from its window, as the comparison below confirms.
            app.formVPinMame->setFont(font);
            menuItem(app, "menuItemShowROMsInformation")->trigger();
            TStringGridGV* grid = child<TStringGridGV>(app.formVPinMame, "StringGrid");
            QCOMPARE(grid->font().pointSize(), points);
            QVERIFY(column(grid, 3).contains("afm_113b") && column(grid, 3).contains("afm_113"));
            QHeaderView* header = grid->horizontalHeader();
            for (int col = 0; col < 5; ++col) {  // the last column takes the room that is left
                QVERIFY(grid->colWidth(col) >= TFormVPinMame::kColumnWidths[col]);
                // The heading needs its room too: sectionSizeHint is what the header asks for to
                // show its own text.
                QVERIFY(header->sectionSize(col) >= header->sectionSizeHint(col));
                for (int row = 1; row < grid->rowCount(); ++row) {
                    const QString text = QString::fromStdString(grid->cell(col, row));
                    QVERIFY2(grid->colWidth(col) >= grid->cellWidthFor(text),
                             qPrintable(QString("%1 at %2 points in %3 pixels")
                                            .arg(text)
                                            .arg(points)
                                            .arg(grid->colWidth(col))));
                }
            }
            // The user widens the ROM column by its heading's edge.
            QCOMPARE(header->sectionResizeMode(3), QHeaderView::Interactive);
            const int before = header->sectionSize(3);
            // The last pixel inside the section, where the header takes a press as a grip on the
            // edge. A section at 300 that is 80 wide has its edge at 379.
            const int edge = header->sectionViewportPosition(3) + before - 1;
            const int y = header->height() / 2;
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
            QTest::mouseMove(header->viewport(), QPoint(edge + 20, y));
            QTest::mouseMove(header->viewport(), QPoint(edge + 40, y));
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
            drawn = header->sectionSize(3);
            // The mouse travels 40 pixels, but 30 are enough to pass, which leaves room for a few
            // lost at the grip.
            QVERIFY2(drawn >= before + 30, qPrintable(QString("%1 -> %2").arg(before).arg(drawn)));
            // Escape closes the browser as its Close button does.
            QTest::keyClick(app.formVPinMame, Qt::Key_Escape);
            QVERIFY(app.formVPinMame->isHidden());
        }
        // The width has to stand on a line of its own: with the line breaks in the search text, a
        // drawn width of 120 is not found in 1200.
        QVERIFY(
            setup.collection.dir.read("TablecrateROMs.ini").find("\r\n" + std::to_string(drawn) + "\r\n") !=
            std::string::npos);
        // The next start shows the width drawn; the others are sized to their text again.
        Application app(setup.collection.program(), {});
        app.FormShow();
        app.formVPinMame->setFont(font);
        menuItem(app, "menuItemShowROMsInformation")->trigger();
        TStringGridGV* grid = child<TStringGridGV>(app.formVPinMame, "StringGrid");
        // An exact match, although the same font is set again and the column would fit its text
        // with less: the saved width wins over the measured one.
        QCOMPARE(grid->colWidth(3), drawn);
        QVERIFY(grid->colWidth(0) >=
                grid->cellWidthFor(QStringLiteral("Elvira and the Party Monsters (LA-4)")));
    }

    // The information window is wide enough for the window manager to show its whole caption.
    void theInformationWindowShowsItsWholeCaption() {
        PinMameCollection setup;
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        Application app(setup.collection.program(), {});
        app.FormShow();
        // Both sizes run in the same program, so the window has to adapt on a later showing too,
        // not just on its first.
        for (int points : {8, 16}) {
            QFont font = QApplication::font();
            font.setPointSize(points);
            app.formVPinMameInfo->setFont(font);
            menuItem(app, "menuItemShowVPinMameInformation")->trigger();
            QVERIFY(app.formVPinMameInfo->isVisible());
            const QFontMetrics metrics(font);
            // The caption beside the title bar's buttons (about six lines high).
            const int needed =
                metrics.horizontalAdvance(app.formVPinMameInfo->windowTitle()) + 6 * metrics.height();
            // For example, a caption 150 pixels wide in a font 15 high needs 150 + 6 * 15 = 240
            // pixels.
            QVERIFY2(app.formVPinMameInfo->width() >= needed,
                     qPrintable(QString("%1 < %2 at %3 points")
                                    .arg(app.formVPinMameInfo->width())
                                    .arg(needed)
                                    .arg(points)));
            // Closed so that the next round opens the window again with the larger font.
            QTest::mouseClick(child<QPushButton>(app.formVPinMameInfo, "ButtonClose"), Qt::LeftButton);
        }
    }

    void theInformationWindowShowsVersionAndPaths() {
        PinMameCollection setup;
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        Application app(setup.collection.program(), {});
        app.FormShow();
        QAction* information = menuItem(app, "menuItemShowVPinMameInformation");
        QCOMPARE(information->text(), QStringLiteral("Show VPinMame Information"));
        QCOMPARE(information->shortcut(), QKeySequence("Ctrl+M"));
        information->trigger();
        TFormVPinMameInfo* info = app.formVPinMameInfo;
        QVERIFY(info->isVisible());
        // Not modal, so the browser can be used while this window stays open, as happens further
        // down.
        QVERIFY(!info->isModal());
        QCOMPARE(info->windowTitle(), QStringLiteral("VPinMame Information"));
        QCOMPARE(child<QLabel>(info, "LabelVersion")->text(), QStringLiteral("VPinMame Version: 3.06"));
        QVERIFY(child<QPushButton>(info, "ButtonDefaultOptions")->isDefault());

        // Gives the controller a game first; otherwise the empty name after the click would prove
        // nothing.
        app.vpinMameController->setGameName("tz_92");
        QTest::mouseClick(child<QPushButton>(info, "ButtonDefaultOptions"), Qt::LeftButton);
        QCOMPARE(app.vpinMameController->gameName(), std::string());
        // rfind with position 0 can match at the very start alone, so this tests how the message
        // begins. The library's path follows and is left open.
        QVERIFY(prompts.messages().back().rfind("Default options\nVPinMame Version: 3.06\nLibrary: ", 0) ==
                0);

        QTest::mouseClick(child<QPushButton>(info, "ButtonAbout"), Qt::LeftButton);
        QCOMPARE(prompts.shown.back().title, std::string("About VPinMame"));
        QVERIFY(prompts.messages().back().find(setup.pinmameDir) != std::string::npos);
        QVERIFY(prompts.messages().back().find("/vpx/libpinmame.so.3.6") != std::string::npos);

        // "Show Paths": another ROM path, taken into use and kept in the configuration file
        const std::string other = setup.collection.dir / "other";
        std::filesystem::create_directories(other + "/roms");
        // The scripted answer to the folder prompt. It has no closing slash, and the program is
        // expected to add one, both in its settings and in the file.
        prompts.texts = {other};
        QTest::mouseClick(child<QPushButton>(info, "ButtonShowPathesDialog"), Qt::LeftButton);
        QCOMPARE(prompts.shown.back().what, std::string("folder"));
        QCOMPARE(app.state.config.pinmamePath, other + "/");
        // Read while the program is still running: the new path has to be written at once, not at
        // the end.
        const std::string config = setup.collection.dir.read("Tablecrate1.ini");
        QVERIFY(config.find("\r\nPinMAMEPath: " + other + "/\r\n") != std::string::npos);
        // Shown directly and not through the menu item: the list is filled by the showing itself,
        // already from the new path.
        app.formVPinMame->show();
        QCOMPARE(child<TStringGridGV>(app.formVPinMame, "StringGrid")->rowCount(),
                 2);  // no ROMs there: one empty row
        QCOMPARE(app.formVPinMame->gameIndexOfRow(1), -1);
        // The click can select the empty row, so "No entry selected!" does not apply. The row has
        // no game either, and an unchanged count shows that checking and starting end without any
        // message.
        const std::size_t shown = prompts.shown.size();
        QTest::mouseClick(child<QPushButton>(app.formVPinMame, "ButtonAuditAll"), Qt::LeftButton);
        clickRow(child<TStringGridGV>(app.formVPinMame, "StringGrid"), 1);
        child<QAction>(app.formVPinMame, "menuItemStart")->trigger();
        QCOMPARE(prompts.shown.size(), shown);  // nothing to do on the empty row
        QCOMPARE(child<TStringGridGV>(app.formVPinMame, "StringGrid")->cell(5, 1), std::string());

        // a cancelled choice changes nothing
        prompts.texts = {std::nullopt};
        QTest::mouseClick(child<QPushButton>(info, "ButtonShowPathesDialog"), Qt::LeftButton);
        QCOMPARE(app.state.config.pinmamePath, other + "/");

        QTest::mouseClick(child<QPushButton>(info, "ButtonClose"), Qt::LeftButton);
        QVERIFY(info->isHidden());
    }
};

// The .moc include below has to stay: a Q_OBJECT class defined in a .cpp file needs its generated
// code compiled here, or linking fails.
TABLECRATE_GUI_TEST(TestVPinMameWindows)
#include "test_vpinmame_windows.moc"
