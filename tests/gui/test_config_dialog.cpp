// The configuration dialog: its checks on OK, the name of the configuration, saving a new
// configuration, Cancel, and the browse, add, delete and font buttons. Files are real, in a
// temporary program directory; prompts are scripted.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "application/appstate.h"
#include "configuration/configurations.h"
#include "configuration/gui/formconfig.h"
#include "configuration/gui/mainhost.h"
#include "core/atomicfile.h"
#include "core/fileops.h"
#include "core/text.h"
#include "gui/helpers/children.h"
#include "gui/helpers/guitest.h"
#include "support/scriptedprompts.h"

using tc::test::child;

namespace {

// Records what the dialog asks of the main window (the main window's own tests drive the
// real one).
struct RecordingHost : tc::MainHost {
    // Counts calls, so a test can tell one apply from two and check that a refused OK made none.
    int applied = 0;
    int quit = 0;
    int savedSettings = 0;
    // Empty until the dialog calls setSwitchConfigurationEnabled, which keeps "not called" apart
    // from "called with false".
    std::optional<bool> switchEnabled;
    std::string configIdWhenApplied;
    // progress() hands out a reference to this member, so it has to live as long as the host.
    tc::NoProgress none;
    // Not owned. When null, applyConfiguration() still counts but records no id.
    tc::AppState* state = nullptr;

    // Takes the id at the moment of the call. A test can then check that the dialog had already
    // switched to the new configuration before it asked the main window to apply it; looking at
    // the state afterwards could not show that order.
    void applyConfiguration() override {
        ++applied;
        if (state) configIdWhenApplied = state->configId;
    }
    void saveDisplaySettings() override { ++savedSettings; }
    void setSwitchConfigurationEnabled(bool enabled) override { switchEnabled = enabled; }
    void quitProgram() override { ++quit; }
    tc::ProgressSink& progress() override { return none; }
};

// A file that cannot be read gives "<missing>" and not an empty string, so a comparison fails with
// a readable text and an empty file stays distinguishable.
std::string fileText(const std::string& path) {
    std::string content;
    return tc::readFileBytes(path, content) ? content : std::string("<missing>");
}

// Compares whole lines, so "VPPath: /a" does not match a line "VPPath: /a/b". An unreadable file
// gives false, the same as a missing line, so a negated call would not prove that the file exists.
bool hasLine(const std::string& path, const std::string& line) {
    std::vector<std::string> lines;
    if (!tc::readLines(path, lines)) return false;
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

// Each test follows one pattern: fill the state, build a form over it, queue the replies in
// prompts_, click a button, then look at the state, the host, the shown prompts and the files.
// Replies are queued before the click because the click runs the dialog's handler to its end
// before it returns. Qt Test calls init() and cleanup() around every test function and every data
// row, so no row sees what another left behind.
class TestConfigDialog : public QObject {
    Q_OBJECT

    QTemporaryDir keys_;
    // The forms take a reference to this state and a pointer to host_. They are locals of the test
    // functions, so they are gone before cleanup() releases the state.
    std::unique_ptr<tc::AppState> state_;
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<tc::ScriptedPrompts> prompts_;
    // Built over *prompts_, so it must be released before prompts_ is replaced; cleanup() does
    // that ahead of the next init().
    std::unique_ptr<tc::PromptsScope> scope_;
    std::unique_ptr<QTemporaryDir> programDir_;

    // Read from the state, so it follows a test that changes state_->programDir, and it must not
    // be called once cleanup() has released the state. The path ends in "/", which lets tests
    // append a file name directly.
    std::string programDir() const { return state_->programDir; }

private slots:
    // Qt Test runs this once, before the first init(), so the variable is set before any form
    // exists. The directory is a member and not a local because it has to last through all the
    // tests.
    void initTestCase() {
        // The protected password's key file never goes to the real user's directory.
        qputenv("XDG_CONFIG_HOME", keys_.path().toUtf8());
    }

    void init() {
        programDir_ = std::make_unique<QTemporaryDir>();
        state_ = std::make_unique<tc::AppState>();
        // QTemporaryDir gives its path without a trailing slash, while the paths here are made by
        // plain concatenation. Without the slash "Tablecrate1.ini" would land beside the temporary
        // directory and not in it.
        state_->programDir = programDir_->path().toStdString() + "/";
        state_->configurations = std::make_unique<tc::TConfigurations>(state_->programDir);
        host_ = std::make_unique<RecordingHost>();
        // Lets the host record the configuration id at the time of the apply.
        host_->state = state_.get();
        prompts_ = std::make_unique<tc::ScriptedPrompts>();
        scope_ = std::make_unique<tc::PromptsScope>(*prompts_);
    }

    // The scope goes first, while the prompts it was built over still exist. The directory goes
    // last, after the state that was set up with its path; destroying the QTemporaryDir also
    // deletes the files the test wrote.
    void cleanup() {
        scope_.reset();
        state_.reset();
        programDir_.reset();
    }

    // Qt Test pairs this with the function of the same name without "_data" and runs that once for
    // each row. The rows cover a missing executable, a missing directory and both missing. The fp
    // column is empty in all of them; a Future Pinball path alone has its own test below.
    void incompleteSettingsAreRefused_data() {
        QTest::addColumn<QString>("vp");
        QTest::addColumn<QString>("fp");
        QTest::addColumn<bool>("withDir");
        QTest::addColumn<bool>("answerCancel");
        QTest::newRow("no executable, OK returns") << ""
                                                   << "" << true << false;
        QTest::newRow("no executable, Cancel quits") << ""
                                                     << "" << true << true;
        QTest::newRow("no directory") << "/opt/vp/VPinball"
                                      << "" << false << false;
        QTest::newRow("nothing at all, Cancel quits") << ""
                                                      << "" << false << true;
    }

    void incompleteSettingsAreRefused() {
        QFETCH(QString, vp);
        QFETCH(QString, fp);
        QFETCH(bool, withDir);
        QFETCH(bool, answerCancel);
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        child<QLineEdit>(form, "EditVPPath")->setText(vp);
        child<QLineEdit>(form, "EditFPPath")->setText(fp);
        if (withDir) {
            // The folder picker takes the next entry of texts, so the directory is queued just
            // before the click on ButtonAdd. Rows without a directory queue nothing and leave the
            // list empty.
            prompts_->texts.push_back(std::string("/tables"));
            child<QPushButton>(form, "ButtonAdd")->click();
        }
        // The answer to the error prompt that OK brings up: Ok keeps the dialog open for
        // correction, Cancel closes it and asks the host to quit.
        prompts_->answers.push_back(answerCancel ? tc::PromptResult::Cancel : tc::PromptResult::Ok);
        child<QPushButton>(form, "ButtonClose")->click();

        QCOMPARE(prompts_->messages(),
                 std::vector<std::string>{
                     "You have to select an executable and at least one directory.\r\nPress OK to "
                     "return to configuration or CANCEL to quit Tablecrate."});
        QCOMPARE(prompts_->shown.back().kind, tc::PromptKind::Error);
        QCOMPARE(host_->quit, answerCancel ? 1 : 0);
        QCOMPARE(form.isVisible(), !answerCancel);
        // Whichever way the prompt is answered, nothing may be applied or written.
        QCOMPARE(host_->applied, 0);
        QVERIFY(!tc::fileExists(state_->configFile()));
        for (const auto& shown : prompts_->shown) QVERIFY(shown.what != "input");  // no name asked
    }

    // The Visual Pinball field stays empty here. Either executable satisfies the check on OK, as
    // long as there is a directory.
    void onlyAFuturePinballExecutableIsEnough() {
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        child<QLineEdit>(form, "EditFPPath")->setText("/opt/fp/FuturePinball.exe");
        prompts_->texts.push_back(std::string("/tables/fp"));
        child<QPushButton>(form, "ButtonAdd")->click();
        prompts_->texts.push_back(std::string("Standard Configuration"));
        child<QPushButton>(form, "ButtonClose")->click();
        QVERIFY(prompts_->messages().empty());
        QCOMPARE(host_->applied, 1);
        QVERIFY(hasLine(state_->configFile(), "FPPath: /opt/fp/FuturePinball.exe"));
    }

    // The whole path of a first OK: no configuration exists yet, so the dialog asks for a name,
    // registers it under id "1", writes Tablecrate1.ini, hides and has the host apply it.
    void firstConfigurationIsNamedAndSaved() {
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        child<QLineEdit>(form, "EditVPPath")->setText("/opt/vp/VPinballX");
        prompts_->texts.push_back(std::string("/home/me/tables"));
        child<QPushButton>(form, "ButtonAdd")->click();
        child<QRadioButton>(form, "RadioButtonListMultiWindow")->click();
        child<QCheckBox>(form, "CheckBoxRecursively")->setChecked(true);
        // Differs from the suggested name, so the check on configurationNames() proves that the
        // typed name was used and not the default.
        prompts_->texts.push_back(std::string("My Tables"));
        child<QPushButton>(form, "ButtonClose")->click();

        // A reference into prompts_->shown, valid only while no further prompt is recorded. The
        // checks below trigger none.
        const auto& input = prompts_->shown.back();
        QCOMPARE(input.what, std::string("input"));
        QCOMPARE(input.title, std::string("Enter Name of Configuration"));
        QCOMPARE(input.text, std::string("Name of Configuration:"));
        QCOMPARE(input.initial, std::string("Standard Configuration"));

        QCOMPARE(state_->configId, std::string("1"));
        QCOMPARE(state_->configurations->configurationNames(), std::vector<std::string>{"My Tables"});
        // 4 is the number of the list multi window type, the same pairing as in
        // showingChecksTheConfiguredType_data.
        QCOMPARE(state_->displayType, 4);
        QVERIFY(!form.isVisible());
        QCOMPARE(host_->applied, 1);
        // The id was already "1" when the host was asked to apply, so the main window would not
        // work with the old id.
        QCOMPARE(host_->configIdWhenApplied, std::string("1"));
        // With a single configuration there is nothing to switch to. The test that saves a second
        // one expects true.
        QCOMPARE(host_->switchEnabled, std::optional<bool>(false));
        const std::string file = programDir() + "Tablecrate1.ini";
        QVERIFY(hasLine(file, "VPPath: /opt/vp/VPinballX"));
        // The directory was picked as "/home/me/tables"; the dialog adds the closing slash before
        // it is stored.
        QVERIFY(hasLine(file, "/home/me/tables/"));
        QVERIFY(hasLine(file, "DisplayType: 4"));
        QVERIFY(hasLine(file, "SearchDirsRecursively: 1"));
        // Zero means that each busy state begun during the save was also ended.
        QCOMPARE(prompts_->busyDepth, 0);
    }

    void cancellingTheNameSavesNothing() {
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        child<QLineEdit>(form, "EditVPPath")->setText("/opt/vp/VPinballX");
        prompts_->texts.push_back(std::string("/tables"));
        child<QPushButton>(form, "ButtonAdd")->click();
        // An empty optional stands for Cancel in the name prompt. The dialog must then stay open,
        // with no configuration registered and no file written.
        prompts_->texts.push_back(std::nullopt);
        child<QPushButton>(form, "ButtonClose")->click();
        QVERIFY(form.isVisible());
        QCOMPARE(host_->applied, 0);
        QCOMPARE(state_->configurations->configurationCount(), 0);
        QVERIFY(!tc::fileExists(programDir() + "Tablecrate1.ini"));
    }

    // The name decides between rewriting and adding: a name other than the current one leaves
    // configuration 1 alone and saves the fields as number 2.
    void aNewNameSavesASecondConfiguration() {
        state_->configurations->addConfiguration("Standard Configuration");
        state_->configId = "1";
        state_->config.vpPath = "/opt/vp/VPinballX";
        state_->config.tableDirs = {"/tables/"};
        // The content differs on purpose from the path in the state, so any rewrite of this file
        // would show in the comparison below.
        tc::writeFileAtomic(programDir() + "Tablecrate1.ini", "302\r\nVPPath: /old\r\n");

        tc::TFormConfig form(*state_, host_.get());
        form.show();
        QCOMPARE(child<QLineEdit>(form, "EditVPPath")->text(), QString("/opt/vp/VPinballX"));
        QCOMPARE(child<QListWidget>(form, "ListBoxDirs")->count(), 1);
        child<QLineEdit>(form, "EditVPPath")->setText("/opt/vp2/VPinballX");
        prompts_->texts.push_back(std::string("Second"));
        child<QPushButton>(form, "ButtonClose")->click();

        // The prompt suggests the name of the current configuration, so accepting it unchanged
        // rewrites that one.
        QCOMPARE(prompts_->shown.back().initial, std::string("Standard Configuration"));
        QCOMPARE(state_->configId, std::string("2"));
        QCOMPARE(state_->configurations->configurationNames(),
                 (std::vector<std::string>{"Standard Configuration", "Second"}));
        // Compared as a whole and not line by line, so even a changed line ending in the first
        // configuration would fail.
        QCOMPARE(fileText(programDir() + "Tablecrate1.ini"), std::string("302\r\nVPPath: /old\r\n"));
        QVERIFY(hasLine(programDir() + "Tablecrate2.ini", "VPPath: /opt/vp2/VPinballX"));
        QCOMPARE(host_->switchEnabled, std::optional<bool>(true));
        QCOMPARE(host_->configIdWhenApplied, std::string("2"));
    }

    // The counterpart of the test above: keeping the suggested name "B" leaves the count at 2 and
    // the id at "2". Neither file exists at the start, so finding only Tablecrate2.ini shows that
    // the save went to the current configuration and not to the first.
    void theSameNameRewritesTheCurrentConfiguration() {
        state_->configurations->addConfiguration("A");
        state_->configurations->addConfiguration("B");
        state_->configId = "2";
        state_->config.fpPath = "/fp";
        state_->config.tableDirs = {"/t/"};
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        prompts_->texts.push_back(std::string("B"));
        child<QPushButton>(form, "ButtonClose")->click();
        QCOMPARE(prompts_->shown.back().initial, std::string("B"));
        QCOMPARE(state_->configId, std::string("2"));
        QCOMPARE(state_->configurations->configurationCount(), 2);
        QVERIFY(hasLine(programDir() + "Tablecrate2.ini", "FPPath: /fp"));
        QVERIFY(!tc::fileExists(programDir() + "Tablecrate1.ini"));
    }

    // Cancel copies the fields into the state in memory but does not register, write or apply
    // anything. Code that reads state_->config after a Cancel therefore sees the typed values,
    // which differ from those on disk until a later OK.
    void cancelKeepsWhatWasTypedButWritesNothing() {
        state_->config.vpPath = "/opt/vp/VPinballX";
        state_->config.tableDirs = {"/a/"};
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        child<QLineEdit>(form, "EditVPPath")->setText("/usr/local/bin/VPinballX");
        child<QLineEdit>(form, "EditFlyersDir")->setText("/media/flyers");
        child<QCheckBox>(form, "CheckBoxKillPP")->setChecked(false);
        prompts_->texts.push_back(std::string("/b"));
        child<QPushButton>(form, "ButtonAdd")->click();
        child<QPushButton>(form, "ButtonCancel")->click();

        QVERIFY(!form.isVisible());
        QCOMPARE(host_->applied, 0);
        QCOMPARE(state_->config.vpPath, std::string("/usr/local/bin/VPinballX"));
        QCOMPARE(state_->config.flyersDir, std::string("/media/flyers"));
        QCOMPARE(state_->config.killAfterPlay, false);
        QCOMPARE(state_->config.tableDirs, (std::vector<std::string>{"/a/", "/b/"}));
        QVERIFY(!tc::fileExists(state_->configFile()));
        QCOMPARE(state_->configurations->configurationCount(), 0);

        form.show();  // shown again: what was typed is still there
        QCOMPARE(child<QLineEdit>(form, "EditVPPath")->text(), QString("/usr/local/bin/VPinballX"));
        QCOMPARE(child<QListWidget>(form, "ListBoxDirs")->count(), 2);
        QVERIFY(!child<QCheckBox>(form, "CheckBoxKillPP")->isChecked());
    }

    void browseButtons() {
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        // One entry for each click below, in the same order; the empty one is the second click on
        // ButtonBrowseVP. Adding or moving a click means changing this list and the indexes into
        // shown.
        prompts_->texts = {std::string("/opt/vp/VPinballX.exe"), std::nullopt,
                           std::string("/opt/fp/Future Pinball.exe"), std::string("/media/flyers/"),
                           std::string("/media/rules")};
        child<QPushButton>(form, "ButtonBrowseVP")->click();
        child<QPushButton>(form, "ButtonBrowseVP")->click();  // cancelled: the path stays
        child<QPushButton>(form, "ButtonBrowseFP")->click();
        child<QPushButton>(form, "ButtonBrowseFlyersDir")->click();
        child<QPushButton>(form, "ButtonBrowseRulesDir")->click();
        QCOMPARE(state_->config.vpPath, std::string("/opt/vp/VPinballX.exe"));
        QCOMPARE(state_->config.fpPath, std::string("/opt/fp/Future Pinball.exe"));
        // Picked as "/media/flyers/" and shown without the closing slash. Table directories are
        // treated the other way round and gain one.
        QCOMPARE(child<QLineEdit>(form, "EditFlyersDir")->text(), QString("/media/flyers"));
        QCOMPARE(state_->config.rulesDir, std::string("/media/rules"));
        QCOMPARE(prompts_->shown[0].title, std::string("Select Visual Pinball Executable"));
        // Programs first (native ones and ".exe"), from the directory of the path in the field.
        QVERIFY(prompts_->shown[0].text.rfind(std::string("Programs, native and Windows (*)|") +
                                                  tc::kExecutableFiles + "|Executables (*.exe)|*.exe|",
                                              0) == 0);
        QCOMPARE(prompts_->shown[0].filterShownFirst, 1);
        QCOMPARE(prompts_->shown[0].initial, std::string());
        // The second picker opens in the directory of the path chosen by the first:
        // "/opt/vp/VPinballX.exe" gives "/opt/vp/". With an empty field, as in the first click,
        // there is no start directory.
        QCOMPARE(prompts_->shown[1].initial, std::string("/opt/vp/"));
        QCOMPARE(prompts_->shown[2].title, std::string("Select Future Pinball Executable"));
        QCOMPARE(prompts_->shown[3].what, std::string("folder"));
    }

    void firstRunSaysWhatToDoAndTitlesThePicker() {
        // The first start says what to fill in and what OK does; a later opening does not.
        state_->firstRun = true;
        {
            tc::TFormConfig form(*state_, host_.get());
            form.show();
            auto* intro = child<QLabel>(form, "LabelFirstRun");
            QVERIFY(intro->isVisible());
            QVERIFY(intro->text().contains("at least one directory"));
            // y() counts from the parent widget, so the edit field's position is mapped to the
            // form before the two are compared; the field may sit inside another container.
            QVERIFY(intro->y() < child<QLineEdit>(form, "EditVPPath")->mapTo(&form, QPoint()).y());
            prompts_->texts = {std::string("/tables")};
            QTest::mouseClick(child<QPushButton>(form, "ButtonAdd"), Qt::LeftButton);
            QCOMPARE(prompts_->shown.back().what, std::string("folder"));
            QCOMPARE(prompts_->shown.back().title, std::string("Add Table Directory"));
        }
        state_->firstRun = false;
        tc::TFormConfig later(*state_, host_.get());
        later.show();
        // isHidden() asks about the label itself. isVisible() would also be false merely because a
        // parent is not shown.
        QVERIFY(child<QLabel>(later, "LabelFirstRun")->isHidden());
    }

    // The kind column says what lies at the path, keep is the answer to the question whether to
    // keep it, and said is the part of the question that names the problem. An empty said means
    // that no question may appear.
    void firstRunChecksTheSimulatorPath_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing, back to the field") << "missing" << false << "does not exist.";
        QTest::newRow("missing, kept") << "missing" << true << "does not exist.";
        QTest::newRow("not executable, back") << "plain" << false << "may not be run";
        QTest::newRow("a directory, kept") << "directory" << true << "is a directory, not a program.";
        QTest::newRow("a program: nothing asked") << "program" << true << "";
    }

    void firstRunChecksTheSimulatorPath() {
        QFETCH(QString, kind);
        QFETCH(bool, keep);
        QFETCH(QString, said);
        const std::string path = programDir() + "sim/VPinballX_GL";
        // The parent directory exists in every row, so the rows differ only in what the last part
        // of the path is.
        std::filesystem::create_directories(programDir() + "sim");
        if (kind == "plain" || kind == "program") tc::writeFileAtomic(path, "#!/bin/sh\n");
        // The owner's execute right is all that separates the "program" row from the "plain" one;
        // both hold the same script.
        if (kind == "program") std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        if (kind == "directory") std::filesystem::create_directories(path);
        state_->firstRun = true;
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        child<QLineEdit>(form, "EditVPPath")->setText(QString::fromStdString(path));
        // Taken in turn: the folder for ButtonAdd, then the name of the configuration on OK.
        prompts_->texts = {std::string("/tables"), std::string("Standard Configuration")};
        QTest::mouseClick(child<QPushButton>(form, "ButtonAdd"), Qt::LeftButton);
        // Queued in the "program" row too, where no question comes up and the answer stays unused.
        prompts_->answers = {keep ? tc::PromptResult::Yes : tc::PromptResult::No};
        QTest::mouseClick(child<QPushButton>(form, "ButtonClose"), Qt::LeftButton);
        if (said.isEmpty()) {
            QVERIFY(prompts_->messages().empty());
        } else {
            QCOMPARE(prompts_->messages().size(), std::size_t(1));
            // The message must name both the path and the problem, so that the user can see which
            // field is meant.
            const std::string text = prompts_->messages()[0];
            QVERIFY2(
                text.find(path) != std::string::npos && text.find(said.toStdString()) != std::string::npos,
                text.c_str());
            QVERIFY2(text.find("Keep this path") != std::string::npos, text.c_str());
        }
        // Kept: named and saved as it is; not kept: the dialog waits with the path to correct.
        QCOMPARE(host_->applied, keep ? 1 : 0);
        QCOMPARE(form.isVisible(), !keep);
        QCOMPARE(tc::fileExists(state_->configFile()), keep);
        // (inside the program directory the file names it relative to that directory)
        if (keep)
            QVERIFY2(hasLine(state_->configFile(), "VPPath: ./sim/VPinballX_GL"),
                     fileText(state_->configFile()).c_str());
        // The state keeps the absolute path although the file holds "./sim/VPinballX_GL". This is
        // checked for both answers: a path that was not kept is still taken over from the field
        // into the state.
        QCOMPARE(state_->config.vpPath, path);
    }

    void addAndDeleteDirectories() {
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        // One entry without and one with a closing slash: both end up with exactly one.
        prompts_->texts = {std::string("/t1"), std::string("/t2/"), std::string("/t1")};
        child<QPushButton>(form, "ButtonAdd")->click();
        child<QPushButton>(form, "ButtonAdd")->click();
        child<QPushButton>(form, "ButtonAdd")->click();  // duplicates are not checked
        QCOMPARE(state_->config.tableDirs, (std::vector<std::string>{"/t1/", "/t2/", "/t1/"}));

        child<QListWidget>(form, "ListBoxDirs")->clearSelection();
        // Qt keeps the current row apart from the selection, so clearing the selection alone could
        // leave a current row for the delete button to use.
        child<QListWidget>(form, "ListBoxDirs")->setCurrentRow(-1);
        child<QPushButton>(form, "ButtonDelete")->click();
        QCOMPARE(prompts_->messages(), std::vector<std::string>{"No directory to delete selected!"});
        QCOMPARE(state_->config.tableDirs.size(), std::size_t(3));

        // Row 1 is "/t2/", which leaves the two equal entries "/t1/". The list widget and
        // config.tableDirs have to stay in step, since the row chosen in one picks the entry
        // removed from the other.
        child<QListWidget>(form, "ListBoxDirs")->setCurrentRow(1);
        child<QPushButton>(form, "ButtonDelete")->click();
        QCOMPARE(state_->config.tableDirs, (std::vector<std::string>{"/t1/", "/t1/"}));
        QCOMPARE(child<QListWidget>(form, "ListBoxDirs")->count(), 2);
    }

    // The font goes straight into the state when the font dialog returns, with neither OK nor
    // Cancel of the configuration dialog involved. The form is not even shown here.
    void theFontIsTakenAtOnce() {
        tc::TFormConfig form(*state_, host_.get());
        tc::FontSpec font;
        font.name = "DejaVu Serif";
        font.size = 14;
        font.bold = true;
        prompts_->fonts.push_back(font);
        child<QPushButton>(form, "ButtonFont")->click();
        QCOMPARE(state_->mainFont.name, std::string("DejaVu Serif"));
        QCOMPARE(state_->mainFont.size, 14);
        QVERIFY(state_->mainFont.bold);
        child<QPushButton>(form, "ButtonFont")->click();  // cancelled: kept
        QCOMPARE(state_->mainFont.size, 14);
    }

    // Numbers outside the known types, here 42 and -1, must check the same button as type 2 and
    // not leave the group without a choice.
    void showingChecksTheConfiguredType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("radio");
        QTest::newRow("simple list") << 0 << "RadioButtonSimpleList";
        QTest::newRow("list multi window") << 4 << "RadioButtonListMultiWindow";
        QTest::newRow("compact list") << 8 << "RadioButtonCompactList";
        QTest::newRow("simple tree") << 5 << "RadioButtonSimpleTree";
        QTest::newRow("compact grid") << 2 << "RadioButtonCompactGrid";
        QTest::newRow("out of range") << 42 << "RadioButtonCompactGrid";
        QTest::newRow("negative") << -1 << "RadioButtonCompactGrid";
    }

    void showingChecksTheConfiguredType() {
        QFETCH(int, type);
        QFETCH(QString, radio);
        // Set before the form is built and shown, because showing it is what picks the radio
        // button.
        state_->displayType = type;
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        auto* button = form.findChild<QRadioButton*>(radio);
        // findChild gives null when no radio button has that name, so a renamed widget fails here
        // and not as a crash on the next line.
        QVERIFY(button);
        QVERIFY(button->isChecked());
    }

    void gridAndTreeTypesWaitForTheirDisplays() {
        tc::TFormConfig form(*state_, host_.get());
        for (QRadioButton* radio : {child<QRadioButton>(form, "RadioButtonSimpleList"),
                                    child<QRadioButton>(form, "RadioButtonListMultiWindow"),
                                    child<QRadioButton>(form, "RadioButtonCompactList")})
            QVERIFY(radio->isEnabled());
        // Compared with the constant and not with a fixed value, so the test holds whichever way
        // the constant is set. The three list types above must be enabled in either case.
        for (QRadioButton* radio : {child<QRadioButton>(form, "RadioButtonSimpleGrid"),
                                    child<QRadioButton>(form, "RadioButtonCompactGrid"),
                                    child<QRadioButton>(form, "RadioButtonGridMultiWindow"),
                                    child<QRadioButton>(form, "RadioButtonSimpleTree"),
                                    child<QRadioButton>(form, "RadioButtonCompactTree"),
                                    child<QRadioButton>(form, "RadioButtonTreeMultiWindow")})
            QCOMPARE(radio->isEnabled(), tc::kGridAndTreeDisplaysAvailable);
        QVERIFY(!child<QPushButton>(form, "Button1")->isEnabled());  // no e-mail settings dialog yet
        int opened = 0;
        form.setEmailSettingsOpener([&] { ++opened; });
        // In Qt, click() on a disabled button does nothing, so a count of 1 also proves that
        // setting the opener enabled the button.
        child<QPushButton>(form, "Button1")->click();
        QCOMPARE(opened, 1);
    }

    void aConfigurationThatCannotBeWrittenIsReported() {
        // The right side is worked out from the old path before the assignment; from here on
        // programDir() returns the missing directory. The settings are complete, so OK gets past
        // its checks and fails only at the write.
        state_->programDir = programDir() + "missing/dir/";
        state_->config.vpPath = "/vp";
        state_->config.tableDirs = {"/t/"};
        tc::TFormConfig form(*state_, host_.get());
        form.show();
        prompts_->texts.push_back(std::string("Standard Configuration"));
        child<QPushButton>(form, "ButtonClose")->click();
        QCOMPARE(prompts_->messages().size(), std::size_t(1));
        QCOMPARE(prompts_->shown.back().kind, tc::PromptKind::Error);
        // A failed write must not reach the host, or the main window would run with settings that
        // are not on disk.
        QCOMPARE(host_->applied, 0);
        // The busy state has to end on the failure path too, not only after a successful save.
        QCOMPARE(prompts_->busyDepth, 0);
    }
};

// The include after this is needed because the Q_OBJECT class is defined in a .cpp file. Without
// the generated code the class has no meta-object, and Qt Test finds its slots through that.
TABLECRATE_GUI_TEST(TestConfigDialog)
#include "test_config_dialog.moc"
