// The Select Configuration dialog: choosing, renaming and deleting configurations with
// their files renumbered, in a temporary program directory with scripted prompts.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "application/appstate.h"
#include "configuration/configurations.h"
#include "configuration/gui/formstartconfiguration.h"
#include "configuration/gui/mainhost.h"
#include "core/atomicfile.h"
#include "core/fileops.h"
#include "core/text.h"
#include "gui/helpers/children.h"
#include "gui/helpers/guitest.h"
#include "support/scriptedprompts.h"

using tc::test::child;

namespace {

// Records what the dialog asks of the main window.
struct RecordingHost : tc::MainHost {
    // Empty until the dialog calls setSwitchConfigurationEnabled, so a test can tell "never asked"
    // from "asked to disable".
    std::optional<bool> switchEnabled;
    // progress() hands out a reference, so the sink has to live as long as the host.
    tc::NoProgress none;
    void applyConfiguration() override {}
    void saveDisplaySettings() override {}
    void setSwitchConfigurationEnabled(bool enabled) override { switchEnabled = enabled; }
    void quitProgram() override {}
    tc::ProgressSink& progress() override { return none; }
};

// A file that can't be read gives "<missing>", not an empty string, so a failed comparison shows
// which of the two it was.
std::string fileText(const std::string& path) {
    std::string content;
    return tc::readFileBytes(path, content) ? content : std::string("<missing>");
}

// The texts come in row order, so comparing the result checks the order of the rows as well as
// their names.
QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, all on one
// object. A test therefore starts from fresh files and state, except for what init() doesn't
// replace.
class TestStartConfig : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Each test's form is a local built from parts of this state, so it is gone before cleanup()
    // destroys the state, even when a failed check returns early.
    std::unique_ptr<tc::AppState> state_;
    // Lives through the whole run, unlike the pointers around it, which is why init() clears
    // switchEnabled by hand.
    RecordingHost host_;
    std::unique_ptr<tc::ScriptedPrompts> prompts_;
    // Built on *prompts_, so it is declared after it and destroyed before it.
    std::unique_ptr<tc::PromptsScope> scope_;

    // Joins without a separator: programDir has to end in "/", as init() sets it.
    std::string path(const std::string& name) const { return state_->programDir + name; }

private slots:
    // Three configurations A, B, C, each with its configuration file and two display files.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        state_ = std::make_unique<tc::AppState>();
        state_->programDir = dir_->path().toStdString() + "/";
        // A configuration's number is its line here, counted from 1: B is 2 and owns
        // Tablecrate2.ini, Tablecrate2D1.ini and Tablecrate2D9.ini.
        tc::writeFileAtomic(path("TablecrateConfigs.ini"), "A\r\nB\r\nC\r\n");
        for (int n = 1; n <= 3; ++n) {
            const std::string id = std::to_string(n);
            // Each file's content carries its first number, so after a renumbering the text still
            // tells where the file came from.
            tc::writeFileAtomic(path("Tablecrate" + id + ".ini"), "config " + id);
            tc::writeFileAtomic(path("Tablecrate" + id + "D1.ini"), "list " + id);
            tc::writeFileAtomic(path("Tablecrate" + id + "D9.ini"), "compact " + id);
        }
        // Created only once the names file is on disk, so there are three configurations to find.
        state_->configurations = std::make_unique<tc::TConfigurations>(state_->programDir);
        prompts_ = std::make_unique<tc::ScriptedPrompts>();
        scope_ = std::make_unique<tc::PromptsScope>(*prompts_);
        host_.switchEnabled.reset();
    }

    // The scope goes first, while the prompts it refers to still exist; prompts_ itself stays
    // until the next init() replaces it. The temporary directory goes last, after the state that
    // works on it.
    void cleanup() {
        scope_.reset();
        state_.reset();
        dir_.reset();
    }

    void showingPreselectsTheLastStartedOne() {
        // Configuration numbers count from 1 and rows from 0, so last started 3 means row 2.
        // configId is set to 2 to show that the preselection follows the last start, not the
        // configuration in use.
        state_->configurations->setStarted(3, false);
        state_->configId = "2";
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        form.show();
        QCOMPARE(child<QListWidget>(form, "ListBoxConfigurations")->currentRow(), 2);
        QVERIFY(!child<QCheckBox>(form, "CheckBoxAlwaysStart")->isChecked());
        // "Always start with this one" is kept with the choice.
        child<QListWidget>(form, "ListBoxConfigurations")->setCurrentRow(1);
        QTest::keyClick(child<QCheckBox>(form, "CheckBoxAlwaysStart"), Qt::Key_Space);
        QTest::mouseClick(child<QPushButton>(form, "ButtonStart"), Qt::LeftButton);
        QCOMPARE(state_->configId, std::string("2"));
        QCOMPARE(state_->configurations->lastStarted(), 2);
        QVERIFY(state_->configurations->alwaysStartLast());
        // Row 1 was chosen, so number 2 is stored, and the ticked box becomes AlwaysStart 1.
        QCOMPARE(fileText(path("TablecrateStart.ini")),
                 std::string("LastConfiguration: 2\r\nAlwaysStart: 1\r\n"));
    }

    void showingListsTheNamesAndSelectsTheFirst() {
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        QCOMPARE(form.objectName(), QString("FormStartConfiguration"));
        QCOMPARE(form.windowTitle(), QString("Select Configuration"));
        QVERIFY(child<QPushButton>(form, "ButtonStart")->isDefault());
        form.show();
        QCOMPARE(items(child<QListWidget>(form, "ListBoxConfigurations")), (QStringList{"A", "B", "C"}));
        QCOMPARE(child<QListWidget>(form, "ListBoxConfigurations")->currentRow(), 0);
    }

    void startSetsTheConfiguration_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("configId");
        QTest::newRow("first") << 0 << "1";
        QTest::newRow("third") << 2 << "3";
        // With no row chosen, Start falls back to the first configuration; it doesn't keep the "2"
        // set beforehand.
        QTest::newRow("nothing selected") << -1 << "1";
    }

    void startSetsTheConfiguration() {
        QFETCH(int, row);
        QFETCH(QString, configId);
        // No data row expects "2", so a Start that left configId alone would fail all of them.
        state_->configId = "2";
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        form.show();
        child<QListWidget>(form, "ListBoxConfigurations")->setCurrentRow(row);
        // The current row and the selection are separate in a QListWidget, so both are cleared.
        if (row < 0) child<QListWidget>(form, "ListBoxConfigurations")->clearSelection();
        child<QPushButton>(form, "ButtonStart")->click();
        QCOMPARE(QString::fromStdString(state_->configId), configId);
        QVERIFY(!form.isVisible());
        QCOMPARE(host_.switchEnabled, std::optional<bool>(true));
    }

    void doubleClickStarts() {
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        form.show();
        QListWidgetItem* item = child<QListWidget>(form, "ListBoxConfigurations")->item(1);
        child<QListWidget>(form, "ListBoxConfigurations")->setCurrentItem(item);
        // Emitting the signal doesn't move the current row as a real double click would, so the
        // item is made current first.
        emit child<QListWidget>(form, "ListBoxConfigurations")->itemDoubleClicked(item);
        QCOMPARE(state_->configId, std::string("2"));
    }

    void closingOtherwiseKeepsTheConfiguration() {
        state_->configId = "3";
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        form.show();
        child<QListWidget>(form, "ListBoxConfigurations")->setCurrentRow(0);
        // The path QDialog takes for Escape. Row 0 is selected by then, so a configId of "1" would
        // mean the choice had been taken over.
        form.reject();
        QCOMPARE(state_->configId, std::string("3"));
    }

    void renameKeepsTheFileNumbers() {
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        form.show();
        child<QListWidget>(form, "ListBoxConfigurations")->setCurrentRow(1);
        // Queued before the click, because the prompt is answered while click() is still running.
        prompts_->texts.push_back(std::string("Bee"));
        child<QPushButton>(form, "ButtonRename")->click();
        const auto& input = prompts_->shown.back();
        QCOMPARE(input.title, std::string("Enter New Name of Configuration"));
        QCOMPARE(input.text, std::string("New Name of Configuration:"));
        QCOMPARE(input.initial, std::string());
        QCOMPARE(items(child<QListWidget>(form, "ListBoxConfigurations")), (QStringList{"A", "Bee", "C"}));
        QCOMPARE(state_->configurations->configurationNames(), (std::vector<std::string>{"A", "Bee", "C"}));
        // Only the name changes: the second configuration keeps its number and its files.
        QCOMPARE(fileText(path("Tablecrate2.ini")), std::string("config 2"));

        prompts_->texts.push_back(std::nullopt);  // cancelled: nothing changes
        child<QPushButton>(form, "ButtonRename")->click();
        QCOMPARE(items(child<QListWidget>(form, "ListBoxConfigurations")), (QStringList{"A", "Bee", "C"}));
    }

    void renameToANameWithAnUmlautIsStoredAsTyped() {
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        form.show();
        child<QListWidget>(form, "ListBoxConfigurations")->setCurrentRow(0);
        // The literal is split because "c" is a hex digit: unsplit, the escape would read on as
        // \xbcc.
        prompts_->texts.push_back(
            std::string("K\xc3\xbc"
                        "che"));  // "Küche" typed
        child<QPushButton>(form, "ButtonRename")->click();
        QCOMPARE(child<QListWidget>(form, "ListBoxConfigurations")->item(0)->text(),
                 QString::fromUtf8("Küche"));
        // Typed as the two UTF-8 bytes C3 BC, the letter is held in the names as the single byte
        // FC, while the list shows it unchanged.
        QCOMPARE(state_->configurations->configurationNames()[0], std::string("K\xfc"
                                                                              "che"));  // Windows-1252
    }

    void deleteAsksFirst() {
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        form.show();
        child<QListWidget>(form, "ListBoxConfigurations")->setCurrentRow(1);
        prompts_->answers = {tc::PromptResult::No};
        QTest::mouseClick(child<QPushButton>(form, "ButtonDelete"), Qt::LeftButton);
        QCOMPARE(prompts_->shown.size(), std::size_t(1));
        QCOMPARE(prompts_->shown[0].kind, tc::PromptKind::Question);
        QCOMPARE(prompts_->shown[0].text,
                 std::string("Delete the configuration \"B\" with its settings and display places?"));
        QCOMPARE(items(child<QListWidget>(form, "ListBoxConfigurations")), (QStringList{"A", "B", "C"}));
        QCOMPARE(state_->configurations->configurationCount(), 3);
        // After No, neither the chosen configuration's files nor the later ones have moved.
        QCOMPARE(fileText(path("Tablecrate2.ini")), std::string("config 2"));
        QCOMPARE(fileText(path("Tablecrate3D1.ini")), std::string("list 3"));
    }

    void deleteRenumbersTheLaterFiles() {
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        form.show();
        child<QListWidget>(form, "ListBoxConfigurations")->setCurrentRow(1);
        prompts_->answers = {tc::PromptResult::Yes};
        QTest::mouseClick(child<QPushButton>(form, "ButtonDelete"), Qt::LeftButton);
        QCOMPARE(prompts_->shown.size(), std::size_t(1));  // the question
        QCOMPARE(items(child<QListWidget>(form, "ListBoxConfigurations")), (QStringList{"A", "C"}));
        // The selection goes back to the first row; it doesn't stay on row 1, where C now stands.
        QCOMPARE(child<QListWidget>(form, "ListBoxConfigurations")->currentRow(), 0);
        QCOMPARE(state_->configurations->configurationNames(), (std::vector<std::string>{"A", "C"}));
        QCOMPARE(fileText(path("Tablecrate1.ini")), std::string("config 1"));
        // C moved from 3 to 2, and its files with it: the text "config 3" now stands under number
        // 2.
        QCOMPARE(fileText(path("Tablecrate2.ini")), std::string("config 3"));
        QCOMPARE(fileText(path("Tablecrate2D1.ini")), std::string("list 3"));
        QCOMPARE(fileText(path("Tablecrate2D9.ini")), std::string("compact 3"));
        // The files were moved, not copied, so the old last number is free again.
        QVERIFY(!tc::fileExists(path("Tablecrate3.ini")));
        QVERIFY(!tc::fileExists(path("Tablecrate3D1.ini")));
    }

    void nothingSelectedIsAnError_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("rename") << "ButtonRename";
        QTest::newRow("delete") << "ButtonDelete";
    }

    void nothingSelectedIsAnError() {
        QFETCH(QString, button);
        tc::TFormStartConfiguration form(state_->start, state_->configurationStore, &host_);
        form.show();
        // Showing the dialog selects a row by itself, so the test has to undo that to reach the
        // error.
        child<QListWidget>(form, "ListBoxConfigurations")->clearSelection();
        child<QListWidget>(form, "ListBoxConfigurations")->setCurrentRow(-1);
        form.findChild<QPushButton*>(button)->click();
        // Exactly one message: Delete stops at the error and doesn't go on to its question.
        QCOMPARE(prompts_->messages(), std::vector<std::string>{"No configuration selected!"});
        QCOMPARE(prompts_->shown.back().kind, tc::PromptKind::Error);
        QCOMPARE(state_->configurations->configurationCount(), 3);
    }
};

// The class is defined in this source file, so its moc output has to be included here, after the
// class.
TABLECRATE_GUI_TEST(TestStartConfig)
#include "test_start_config.moc"
