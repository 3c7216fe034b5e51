// The window over damaged and odd data files: an unreadable match cache, a FIFO in place
// of the list of configurations, a stored password this account cannot open, a rules text
// of megabytes on one line and a configuration name of megabytes. Each start finishes,
// says what it left out once, and loses nothing.
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "application/config_file.h"
#include "configuration/gui/formstartconfiguration.h"
#include "core/messages.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "gui/helpers/previewcontrols.h"
#include "gui/helpers/running.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "matching/matches.h"
#include "support/fifo.h"
#include "support/scopedenv.h"
#include "support/scriptedprompts.h"

using tc::test::child;
using tc::test::previewControl;

using namespace tc;
using tc::test::listRows;
using tc::test::RunningProgram;
using test::ScopedEnv;
namespace fs = std::filesystem;

namespace {

// The rows expected in ListBox, in this order. The lists are compared whole, so an extra, missing
// or moved row fails too, and each test that uses it shows that the damaged file cost no table.
const QStringList kAllTables = {"Big Game 1.0", "Big Game 1.1", "Fantasy 1",
                                "Mystery",      "Old Timer 2",  "Space Race 1"};

}  // namespace

class TestDamagedStart : public QObject {
    Q_OBJECT

private slots:
    void unreadableMatchCacheIsDroppedWithOneMessage_data();
    void unreadableMatchCacheIsDroppedWithOneMessage();
    void fifoInPlaceOfTheConfigurationsList();
    void passwordThisAccountCannotOpenIsSaidOnceAndKept();
    void rulesTextOfMegabytesOnOneLineIsShownBounded();
    void configurationNameOfMegabytesIsShownCut();
};

// The flag picks how the test body makes the cache unreadable: a link to a file that gives a read
// error, or a pipe.
void TestDamagedStart::unreadableMatchCacheIsDroppedWithOneMessage_data() {
    QTest::addColumn<bool>("fifo");
    QTest::newRow("read fails") << false;
    QTest::newRow("FIFO") << true;
}

// Starts the program twice on one directory: first over the unreadable cache, then over whatever
// that run left in its place. The check between them uses symlink_status because it does not
// follow links; a plain status would describe the target of a link that was still there.
void TestDamagedStart::unreadableMatchCacheIsDroppedWithOneMessage() {
    QFETCH(bool, fifo);
    test::Collection collection;
    collection.writeConfig("1", 8, {collection.tables()});
    const std::string cache = collection.dir / "Tablecrate.matches";
    // Declared outside the branch so that the FIFO and its writer last until the end of the test,
    // through both starts. It stays null in the "read fails" row.
    std::unique_ptr<test::FifoWithWriter> pipe;
    if (fifo)
        pipe = std::make_unique<test::FifoWithWriter>(cache, "302\r\n");
    else
        fs::create_symlink("/proc/self/mem", cache);  // fails on read, even for root
    {
        // The block closes and destroys the first program before the cache is examined, so the
        // checks below see what a finished run leaves behind.
        RunningProgram run(collection);
        QCOMPARE(listRows(child<QListWidget>(run.form(), "ListBox")), kAllTables);
        // Exactly one message, checked before shown[0] is used: QCOMPARE leaves the test on a
        // mismatch, so the index below is never out of range.
        QCOMPARE(run.prompts.shown.size(), std::size_t(1));
        QCOMPARE(run.prompts.shown[0].kind, PromptKind::Warning);
        QVERIFY2(run.prompts.shown[0].text.find(cache) != std::string::npos,
                 run.prompts.shown[0].text.c_str());
        run.app.FormClose();
    }
    // a sound cache took its place: the next start uses it and says nothing
    QVERIFY(fs::is_regular_file(fs::symlink_status(cache)));
    // Reads the new cache back directly, apart from any window, to show that it holds real matches
    // and is not just an empty file.
    TMatches written(collection.program(), Family::VisualPinball);
    QCOMPARE(written.matchCount(), std::size_t(5));
    RunningProgram again(collection);
    QCOMPARE(listRows(child<QListWidget>(again.form(), "ListBox")), kAllTables);
    QVERIFY(again.prompts.shown.empty());
}

// Configuration "1" is written as an ordinary file, so the program has something to start with
// although the list of names cannot be used.
void TestDamagedStart::fifoInPlaceOfTheConfigurationsList() {
    test::Collection collection;
    collection.writeConfig("1", 8, {collection.tables()});
    // The pipe offers two names, enough for a choice if the program had read them.
    test::FifoWithWriter list(collection.dir / "TablecrateConfigs.ini", "First\r\nSecond\r\n");
    RunningProgram run(collection);
    // no choice of configurations from a pipe: the first configuration starts
    QVERIFY(run.modal.seen.empty());
    QCOMPARE(listRows(child<QListWidget>(run.form(), "ListBox")), kAllTables);
    QCOMPARE(run.prompts.shown.size(), std::size_t(1));
    QVERIFY2(run.prompts.shown[0].text.find("TablecrateConfigs.ini") != std::string::npos,
             run.prompts.shown[0].text.c_str());
    // The message has to give the file and also the reason it was passed over.
    QVERIFY2(run.prompts.shown[0].text.find("FIFO") != std::string::npos, run.prompts.shown[0].text.c_str());
}

// Saves a configuration with a password under one XDG_CONFIG_HOME and starts the program under
// another. The password must then be unreadable, reported once, and still be in the file byte for
// byte after the program has closed.
void TestDamagedStart::passwordThisAccountCannotOpenIsSaidOnceAndKept() {
    test::Collection collection;
    test::TempDir keys;
    std::string stored;
    {
        // Holds only for this block, so the password is saved under "mine" and the next override
        // starts from the restored environment.
        ScopedEnv home("XDG_CONFIG_HOME", keys / "mine");
        AppState state;
        state.programDir = collection.program();
        state.displayType = 8;
        state.config.vpPath = "/opt/vpx/VPinballX_GL";
        state.config.tableDirs = {collection.tables()};
        state.config.emailSupport = true;
        state.config.password = "hunter2-secret";
        state.vpDatFileSize = fileSizeOf(collection.dir / "Tablecrate.dat");
        state.fpDatFileSize = fileSizeOf(collection.dir / "Tablecrate.FPdat");
        saveConfig(state);
        // The file's bytes as first saved, kept for the comparison at the end.
        stored = collection.dir.read("Tablecrate1.ini");
    }
    ScopedEnv otherAccount("XDG_CONFIG_HOME", keys / "another account");
    {
        RunningProgram run(collection);
        QCOMPARE(listRows(child<QListWidget>(run.form(), "ListBox")), kAllTables);
        QCOMPARE(run.prompts.messages(), std::vector<std::string>{msg::RSpasswordUnreadable.english});
        // In memory the password is empty while the file still holds it. A close that saved the
        // empty value would lose it, which the comparison after the block would show.
        QCOMPARE(run.app.state.config.password, std::string());
        run.app.FormClose();
    }
    QCOMPARE(collection.dir.read("Tablecrate1.ini"), stored);
}

void TestDamagedStart::rulesTextOfMegabytesOnOneLineIsShownBounded() {
    test::Collection collection;
    // 10 << 20 is 10,485,760, so with the 16 characters in front the file is one line of
    // 10,485,776 bytes without a line break.
    collection.dir.write("tables/bgrules.txt", "Big Game rules: " + std::string(10 << 20, 'x'));
    collection.writeConfig("1", 8, {collection.tables()});
    RunningProgram run(collection);
    TFormMain& form = run.form();
    // The exact match keeps "Big Game 1.1" out, and the check that follows protects found[0].
    const QList<QListWidgetItem*> found =
        child<QListWidget>(form, "ListBox")->findItems("Big Game 1.0", Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget itself.
    QTest::mouseClick(child<QListWidget>(form, "ListBox")->viewport(), Qt::LeftButton, {},
                      child<QListWidget>(form, "ListBox")->visualItemRect(found[0]).center());
    // Presses the comma key until the rules page is chosen. The limit of four makes a key that no
    // longer works fail at the check below instead of looping forever.
    for (int press = 0; press < 4 && !child<QRadioButton>(form, "RadioButtonRules")->isChecked(); ++press)
        QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Comma);
    QVERIFY(child<QRadioButton>(form, "RadioButtonRules")->isChecked());
    QVERIFY(!previewControl<QTextEdit>(form, "RichEditRules")->isHidden());
    QCoreApplication::processEvents();
    const QString shown = previewControl<QTextEdit>(form, "RichEditRules")->toPlainText();
    QVERIFY(shown.startsWith("Big Game rules: xxx"));
    QVERIFY(shown.endsWith("text shortened"));
    // At most 614,399 characters may be shown of more than ten million.
    QVERIFY(shown.size() < 600 * 1024);
    // The single long line must have been broken up as well: no piece between line breaks is
    // longer than 1000 characters.
    for (const QString& line : shown.split('\n')) QVERIFY(line.size() <= 1000);
    QCOMPARE(previewControl<QTextEdit>(form, "RichEditRules")->lineWrapMode(), QTextEdit::WidgetWidth);
}

// Two configurations and two names bring up the chooser. The callback notes what it lists and
// presses its start button, so the program goes on to the main window.
void TestDamagedStart::configurationNameOfMegabytesIsShownCut() {
    test::Collection collection;
    collection.writeConfig("1", 8, {collection.tables()});
    collection.writeConfig("2", 8, {collection.tables()});
    const std::string longName = std::string(10 << 20, 'n');
    collection.dir.write("TablecrateConfigs.ini", "Short\r\n" + longName + "\r\n");
    QStringList shownNames;
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    // The names are copied inside the callback, while the chooser is still open. Any other modal
    // window is closed, so that none waits for an answer that never comes.
    test::ModalAnswers modal([&](QWidget* window) {
        if (auto* chooser = qobject_cast<TFormStartConfiguration*>(window)) {
            shownNames = listRows(chooser->findChild<QListWidget*>("ListBoxConfigurations"));
            QTest::mouseClick(child<QPushButton>(chooser, "ButtonStart"), Qt::LeftButton);
        } else {
            window->close();
        }
    });
    Application app(collection.program(), {});
    app.formMain->show();
    app.FormShow();
    // Checked first, since the lines below index both names.
    QCOMPARE(shownNames.size(), 2);
    QCOMPARE(shownNames[0], QStringLiteral("Short"));
    // 1024 characters of the name and the ellipsis, U+2026, as the last one.
    QCOMPARE(shownNames[1].size(), 1025);
    QVERIFY(shownNames[1].endsWith(QChar(0x2026)));
    QCOMPARE(listRows(child<QListWidget>(app.formMain, "ListBox")), kAllTables);
    app.FormClose();
    // the stored name is not touched by what the list shows
    QCOMPARE(collection.dir.read("TablecrateConfigs.ini"), "Short\r\n" + longName + "\r\n");
}

TABLECRATE_GUI_TEST(TestDamagedStart)
#include "test_damaged_start.moc"
