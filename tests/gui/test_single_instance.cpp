// One program directory, one window: a second window is told that one runs and may bring
// it to the front; a window that crashed leaves nothing that stops the next. And the
// window and a command-line scan on one program directory at once lose no user line.
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <filesystem>

#include "gui/helpers/guitest.h"
#include "helpers/children.h"
#include "helpers/collection.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/commandlinetable.h"
#include "mainwindow/gui/formmain.h"
#include "platform/gui/singleinstance.h"
#include "support/scriptedprompts.h"
#include "support/sharedcollection.h"

using namespace tc;

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondWindowOffersToBringTheFirstToTheFront();
    void anotherProgramDirectoryHasItsOwnWindow();
    void aRunningWindowProgramIsFoundAndACrashedOneIsNot();
    void windowAndScanAtOnceKeepEveryUserLine();
    void aSecondStartWithATableSelectsOrPlaysItInTheRunningWindow();
};

void TestSingleInstance::secondWindowOffersToBringTheFirstToTheFront() {
    QTemporaryDir dir;
    const std::string programDir = dir.path().toStdString() + "/";
    SingleWindowInstance first(programDir);
    QVERIFY(!first.anotherIsRunning());
    QWidget firstWindow;
    firstWindow.showMinimized();
    int activations = 0;
    connect(&first, &SingleWindowInstance::activationRequested, &firstWindow, [&] {
        ++activations;
        bringWindowToFront(&firstWindow);
    });
    {
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        SingleWindowInstance second(programDir);
        QVERIFY(first.anotherIsRunning() == false && second.anotherIsRunning());
        prompts.answers = {PromptResult::No};
        QVERIFY(!startAsOnlyWindow(second, programDir));
        QCOMPARE(activations, 0);
        QCOMPARE(prompts.shown.size(), std::size_t(1));
        QCOMPARE(prompts.shown[0].kind, PromptKind::Question);
        QCOMPARE(prompts.shown[0].text, "Tablecrate is already running on the program directory \"" +
                                            programDir +
                                            "\".\r\nShould that window be brought to the front?");
        prompts.answers = {PromptResult::Yes};
        QVERIFY(!startAsOnlyWindow(second, programDir));
        QCOMPARE(activations, 1);
        QVERIFY(!(firstWindow.windowState() & Qt::WindowMinimized));
        // no error: the first window answered
        QCOMPARE(prompts.shown.size(), std::size_t(2));
    }
    // The second one gone, the first still holds the directory.
    SingleWindowInstance third(programDir);
    QVERIFY(third.anotherIsRunning());
}

void TestSingleInstance::anotherProgramDirectoryHasItsOwnWindow() {
    QTemporaryDir one;
    QTemporaryDir other;
    SingleWindowInstance first(one.path().toStdString() + "/");
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    SingleWindowInstance second(other.path().toStdString() + "/");
    QVERIFY(startAsOnlyWindow(second, other.path().toStdString() + "/"));
    QVERIFY(prompts.shown.empty());
}

// The real program on a program directory of its own: found running and brought to the
// front; killed, it leaves its socket, and the next window starts all the same.
void TestSingleInstance::aRunningWindowProgramIsFoundAndACrashedOneIsNot() {
    const QString program = qEnvironmentVariable("TABLECRATE_WINDOW");
    QVERIFY2(QFile::exists(program), "TABLECRATE_WINDOW does not name the built program");
    QTemporaryDir dir;
    const std::string programDir = dir.path().toStdString() + "/";
    QProcess window;
    window.setProgram(program);
    window.setArguments({"--program-dir", dir.path()});
    window.start();
    QVERIFY(window.waitForStarted());
    // Listening once it holds the directory (its first start waits in the configuration dialog).
    const QString socket = windowSocketName(programDir);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 60000);
    {
        SingleWindowInstance second(programDir);
        QVERIFY(second.anotherIsRunning());
        QVERIFY(second.bringRunningToFront());
    }
    ::kill(static_cast<pid_t>(window.processId()), SIGKILL);
    QVERIFY(window.waitForFinished());
    QVERIFY(QFile::exists(socket));
    SingleWindowInstance next(programDir);
    QVERIFY(!next.anotherIsRunning());
    SingleWindowInstance another(programDir);
    QVERIFY(another.anotherIsRunning());
    QVERIFY(another.bringRunningToFront());
}

// The window's start takes over the information of 300 new tables into a user database
// of 20,000 lines while a scan does the same.
void TestSingleInstance::windowAndScanAtOnceKeepEveryUserLine() {
    const QString cli = qEnvironmentVariable("TABLECRATE_CLI");
    QVERIFY2(QFile::exists(cli), "TABLECRATE_CLI does not name the built tablecrate-cli");
    const int runs = qEnvironmentVariableIsSet("TABLECRATE_CONCURRENT_RUNS")
                         ? qEnvironmentVariableIntValue("TABLECRATE_CONCURRENT_RUNS")
                         : 2;
    test::SharedCollection collection(20000, 300);
    for (int run = 1; run <= runs; ++run) {
        collection.reset();
        QProcess scan;
        scan.setProgram(cli);
        scan.setArguments({"--program-dir", QString::fromStdString(collection.programDir()), "scan"});
        scan.setStandardOutputFile(QProcess::nullDevice());
        scan.start();
        QVERIFY(scan.waitForStarted());
        {
            ScriptedPrompts prompts;
            PromptsScope scope(prompts);
            test::ModalAnswers modal;
            Application app(collection.programDir(), {});
            app.FormShow();
            QVERIFY2(prompts.shown.empty(), prompts.shown.empty() ? "" : prompts.shown[0].text.c_str());
            QVERIFY2(app.formMain->windowTitle().startsWith(QStringLiteral("Tablecrate (300 tables shown)")),
                     qPrintable(app.formMain->windowTitle()));
        }
        if (scan.state() != QProcess::NotRunning) QVERIFY(scan.waitForFinished(600000));
        QCOMPARE(scan.exitStatus(), QProcess::NormalExit);
        QCOMPARE(scan.exitCode(), 0);
        const std::string fault = collection.userDatabaseFault();
        QVERIFY2(fault.empty(), ("run " + std::to_string(run) + ": " + fault).c_str());
        QCOMPARE(collection.temporaryFiles(), std::vector<std::string>());
    }
}

// A file manager opens a table while the window runs: the second start hands it over and
// ends; the window selects the table, or plays it with --play (a stand-in simulator).
void TestSingleInstance::aSecondStartWithATableSelectsOrPlaysItInTheRunningWindow() {
    const QString program = qEnvironmentVariable("TABLECRATE_WINDOW");
    QVERIFY2(QFile::exists(program), "TABLECRATE_WINDOW does not name the built program");
    test::Collection collection;
    const std::string simulator = collection.standInSimulator("VPinballX_GL");
    collection.writeConfig("1", 0, {collection.tables()}, simulator, "", false);
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    SingleWindowInstance instance(collection.program());
    Application app(collection.program(), {});
    answerOtherStarts(instance, app);
    app.formMain->show();
    QTRY_VERIFY(app.startedUp());
    QListWidget* list = test::child<QListWidget>(app.formMain, "ListBox");
    auto current = [list] { return list->currentItem() ? list->currentItem()->text() : QString(); };
    QVERIFY(current() != QStringLiteral("Fantasy 1"));

    auto secondStart = [&](const QStringList& arguments) {
        QProcess second;
        second.setProgram(program);
        second.setArguments(QStringList{"--program-dir", QString::fromStdString(collection.program())} +
                            arguments);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start();
        QVERIFY(second.waitForStarted());
        // This window answers it meanwhile; a question there would never be answered.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 60000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    };
    secondStart({QString::fromStdString(collection.tables() + "Fantasy.vpt")});
    QTRY_COMPARE(current(), QStringLiteral("Fantasy 1"));
    QVERIFY(!std::filesystem::exists(simulator + ".record"));

    secondStart({QStringLiteral("--play"), QString::fromStdString(collection.tables() + "Old Timer.vpt")});
    const std::string cwd = std::filesystem::canonical(collection.tables()).string();
    QCOMPARE(test::waitForFile(simulator + ".record"),
             cwd + "\n-play\n" + collection.tables() + "Old Timer.vpt\n");
    QTRY_VERIFY(
        test::child<QLabel>(app.formMain, "LabelPlaying")->text().contains(QStringLiteral("Old Timer")));
    QVERIFY2(prompts.shown.empty(), prompts.shown.empty() ? "" : prompts.shown[0].text.c_str());
    app.formMain->close();
}

TABLECRATE_GUI_TEST(TestSingleInstance)
#include "test_single_instance.moc"
