// Window places on a real desktop: Xvfb at 1600 x 1000 with openbox, the program started
// again and again on a temporary program directory (this test program run with
// "--run-program DIR", which starts the application exactly as the program does, with
// prompts that never block). Places are set as a user does, through the window manager;
// the program is closed through its frame's close request.
#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <map>

#include "gui/helpers/collection.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "support/scriptedprompts.h"
// Xlib's macros last: they clash with names in Qt's headers.
#include "gui/helpers/xdesktop.h"

namespace {

int runProgram(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication qtApplication(argc, argv);
    tc::ScriptedPrompts prompts;
    tc::PromptsScope scope(prompts);
    int result = 0;
    {
        tc::Application application(argv[2], {});
        application.formMain->show();
        result = qtApplication.exec();
    }
    return result;
}

const char* const kBigGame = "Big Game/1.0/VPinMame";

// The numbers of a settings file by key ("Left" -> 200).
std::map<std::string, int> settingNumbers(const std::string& content) {
    std::map<std::string, int> numbers;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) {
            bool number = false;
            const int value = QString::fromStdString(line.substr(colon + 2)).toInt(&number);
            if (number) numbers[line.substr(0, colon)] = value;
        }
        start = end + 1;
    }
    return numbers;
}

QRect placeIn(const std::map<std::string, int>& numbers, const std::string& prefix) {
    auto at = [&](const char* key) {
        auto found = numbers.find(prefix + key);
        return found == numbers.end() ? -99999 : found->second;
    };
    return QRect(at("Left"), at("Top"), at("Width"), at("Height"));
}

std::string placeLines(const std::string& prefix, const QRect& place) {
    return prefix + "Left: " + std::to_string(place.x()) + "\r\n" + prefix +
           "Top: " + std::to_string(place.y()) + "\r\n" + prefix + "Width: " + std::to_string(place.width()) +
           "\r\n" + prefix + "Height: " + std::to_string(place.height()) + "\r\n";
}

bool isMultiWindow(int type) { return type == 3 || type == 4 || type == 7; }

}  // namespace

class TestWindowPlaces : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void placesRoundTripThroughRestarts_data();
    void placesRoundTripThroughRestarts();
    void defaultPlacesOfTheSeparateWindows();
    void placeOffEveryScreenIsBroughtBack_data();
    void placeOffEveryScreenIsBroughtBack();
    void viewMenuKeepsTheMaximizedWindowAndTheSelection();

private:
    // The collection with a screenshot, flyers and rules for Big Game 1.0.
    static void fillCollection(tc::test::Collection& collection, int displayType);
    static std::string settingsFile(const tc::test::Collection& collection, int displayType) {
        return collection.program() + "Tablecrate1D" + std::to_string(displayType + 1) + ".ini";
    }
    // Starts the program; its main window once the start-up has shown the tables.
    std::optional<Window> start(QProcess& program, const tc::test::Collection& collection);
    // Closes the main window as its frame's close button does; true when the program ended.
    bool close(QProcess& program, Window mainWindow);

    tc::test::XDesktop desktop_;
};

void TestWindowPlaces::initTestCase() {
    const QString failure = desktop_.start(1600, 1000);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestWindowPlaces::cleanupTestCase() { desktop_.stop(); }

void TestWindowPlaces::fillCollection(tc::test::Collection& collection, int displayType) {
    collection.picture("Screenshots/bg.jpg", 40, 30);
    collection.picture("tables/bgf1.jpg", 20, 40);
    collection.writeConfig("1", displayType, {collection.tables()});
}

std::optional<Window> TestWindowPlaces::start(QProcess& program, const tc::test::Collection& collection) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), desktop_.name());
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--run-program"), QString::fromStdString(collection.program())});
    if (!program.waitForStarted(5000)) return std::nullopt;
    return desktop_.waitForWindow("Tablecrate (");
}

bool TestWindowPlaces::close(QProcess& program, Window mainWindow) {
    desktop_.askToClose(mainWindow);
    return program.waitForFinished(10000) && program.exitStatus() == QProcess::NormalExit;
}

void TestWindowPlaces::placesRoundTripThroughRestarts_data() {
    QTest::addColumn<int>("displayType");
    const char* const names[] = {"simple list",       "simple grid",       "compact grid",
                                 "grid multi window", "list multi window", "simple tree",
                                 "compact tree",      "tree multi window", "compact list"};
    for (int type = 0; type < 9; ++type) QTest::newRow(names[type]) << type;
}

void TestWindowPlaces::placesRoundTripThroughRestarts() {
    QFETCH(int, displayType);
    tc::test::Collection collection;
    fillCollection(collection, displayType);
    const bool multi = isMultiWindow(displayType);
    QRect mainPlace(120, 90, 640, 480), screenshotPlace(820, 60, 420, 330), rulesPlace(130, 640, 500, 260);
    collection.dir.write(
        settingsFile(collection, displayType).substr(collection.program().size()),
        "302\r\n" + placeLines("", mainPlace) + "LastSelectedTable: " + kBigGame + "\r\n" +
            (multi ? placeLines("Screenshot", screenshotPlace) + placeLines("Rules", rulesPlace)
                   : std::string()));

    for (int run = 1; run <= 4; ++run) {
        QProcess program;
        const std::optional<Window> mainWindow = start(program, collection);
        QVERIFY2(mainWindow, qPrintable(QStringLiteral("run %1: the main window did not show").arg(run)));
        QCOMPARE(desktop_.settledFrame(*mainWindow), mainPlace);
        std::optional<Window> screenshotWindow, rulesWindow;
        if (multi) {
            screenshotWindow = desktop_.waitForWindow("Big Game", "Flyer");
            rulesWindow = desktop_.waitForWindow("Big Game", " Rules");
            QVERIFY(screenshotWindow && rulesWindow);
            QCOMPARE(desktop_.settledFrame(*screenshotWindow), screenshotPlace);
            QCOMPARE(desktop_.settledFrame(*rulesWindow), rulesPlace);
        }
        if (run == 1) {
            // The user moves and sizes the windows.
            mainPlace = QRect(210, 150, 700, 510);
            desktop_.moveFrameTo(*mainWindow, mainPlace);
            QCOMPARE(desktop_.settledFrame(*mainWindow), mainPlace);
            if (multi) {
                screenshotPlace = QRect(930, 110, 400, 300);
                rulesPlace = QRect(40, 700, 560, 240);
                desktop_.moveFrameTo(*screenshotWindow, screenshotPlace);
                desktop_.moveFrameTo(*rulesWindow, rulesPlace);
                QCOMPARE(desktop_.settledFrame(*screenshotWindow), screenshotPlace);
                QCOMPARE(desktop_.settledFrame(*rulesWindow), rulesPlace);
            }
        }
        QVERIFY(close(program, *mainWindow));
        const std::map<std::string, int> saved =
            settingNumbers(tc::test::TempDir::readFile(settingsFile(collection, displayType)));
        QCOMPARE(placeIn(saved, ""), mainPlace);
        if (multi) {
            QCOMPARE(placeIn(saved, "Screenshot"), screenshotPlace);
            QCOMPARE(placeIn(saved, "Rules"), rulesPlace);
        }
    }
}

void TestWindowPlaces::defaultPlacesOfTheSeparateWindows() {
    // The list multi window's defaults: main window at 0, 0 with 300 x 400, screenshot
    // window at 300, 0, rules window at 0, 400: outer frames side by side, none over
    // another, no title bar above the screen.
    tc::test::Collection collection;
    fillCollection(collection, 4);
    {
        QProcess program;
        const std::optional<Window> mainWindow = start(program, collection);
        QVERIFY(mainWindow);
        QCOMPARE(desktop_.settledFrame(*mainWindow), QRect(0, 0, 300, 400));
        QVERIFY(close(program, *mainWindow));
    }
    // Nothing was selected; the next start selects Big Game, which shows both windows.
    std::string saved = tc::test::TempDir::readFile(settingsFile(collection, 4));
    const std::size_t at = saved.find("LastSelectedTable: ");
    QVERIFY(at != std::string::npos);
    saved.insert(at + std::strlen("LastSelectedTable: "), kBigGame);
    collection.dir.write("Tablecrate1D5.ini", saved);

    QProcess program;
    const std::optional<Window> mainWindow = start(program, collection);
    QVERIFY(mainWindow);
    const std::optional<Window> screenshotWindow = desktop_.waitForWindow("Big Game", "Flyer");
    const std::optional<Window> rulesWindow = desktop_.waitForWindow("Big Game", " Rules");
    QVERIFY(screenshotWindow && rulesWindow);
    const QRect main = desktop_.settledFrame(*mainWindow);
    const QRect screenshot = desktop_.settledFrame(*screenshotWindow);
    const QRect rules = desktop_.settledFrame(*rulesWindow);
    QCOMPARE(main, QRect(0, 0, 300, 400));
    QCOMPARE(screenshot, QRect(300, 0, 490, 400));
    QCOMPARE(rules, QRect(0, 400, 790, 200));
    QVERIFY(!main.intersects(screenshot) && !main.intersects(rules) && !screenshot.intersects(rules));
    QVERIFY(close(program, *mainWindow));
    const std::map<std::string, int> numbers =
        settingNumbers(tc::test::TempDir::readFile(settingsFile(collection, 4)));
    QCOMPARE(placeIn(numbers, "Screenshot"), QRect(300, 0, 490, 400));
    QCOMPARE(placeIn(numbers, "Rules"), QRect(0, 400, 790, 200));
}

void TestWindowPlaces::placeOffEveryScreenIsBroughtBack_data() {
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("shown");
    // The title bar must be on the screen (1600 x 1000): top edge at 0 at least and 64
    // pixels above the bottom at most; at least 64 pixels of it inside left and right.
    QTest::newRow("above the screen") << QRect(100, -300, 500, 400) << QRect(100, 0, 500, 400);
    QTest::newRow("below the screen") << QRect(100, 2400, 500, 400) << QRect(100, 1000 - 64, 500, 400);
    QTest::newRow("left of the screen") << QRect(-3000, 100, 500, 400) << QRect(64 - 500, 100, 500, 400);
    QTest::newRow("right of the screen") << QRect(5000, 100, 500, 400) << QRect(1600 - 64, 100, 500, 400);
    QTest::newRow("on the screen") << QRect(700, 500, 500, 400) << QRect(700, 500, 500, 400);
}

void TestWindowPlaces::placeOffEveryScreenIsBroughtBack() {
    QFETCH(QRect, saved);
    QFETCH(QRect, shown);
    tc::test::Collection collection;
    fillCollection(collection, 1);
    collection.dir.write("Tablecrate1D2.ini", "302\r\n" + placeLines("", saved));
    QProcess program;
    const std::optional<Window> mainWindow = start(program, collection);
    QVERIFY(mainWindow);
    QCOMPARE(desktop_.settledFrame(*mainWindow), shown);
    QVERIFY(close(program, *mainWindow));
    QCOMPARE(placeIn(settingNumbers(collection.dir.read("Tablecrate1D2.ini")), ""), shown);
}

// The user maximizes the window through the window manager, then chooses View > Compact
// Grid by keys alone (F10 opens the menu bar's first menu, Right the View menu, whose first
// type is active, Down walks to the fifth). The compact grid has no place of its own: the
// window stays maximized at the same frame, the selected table stays selected (the grid's
// settings keep it at the close), and the configuration keeps the new type.
void TestWindowPlaces::viewMenuKeepsTheMaximizedWindowAndTheSelection() {
    tc::test::Collection collection;
    fillCollection(collection, 0);
    collection.dir.write("Tablecrate1D1.ini", "302\r\n" + placeLines("", QRect(100, 80, 600, 450)) +
                                                  "LastSelectedTable: " + kBigGame + "\r\n");
    QProcess program;
    const std::optional<Window> mainWindow = start(program, collection);
    QVERIFY(mainWindow);
    desktop_.settledFrame(*mainWindow);
    desktop_.maximize(*mainWindow);
    QTRY_VERIFY_WITH_TIMEOUT(desktop_.isMaximized(*mainWindow), 10000);
    const QRect maximized = desktop_.settledFrame(*mainWindow);
    QVERIFY2(maximized.width() > 1500, qPrintable(QString::number(maximized.width())));

    QVERIFY(desktop_.pressKeys({"F10", "Right", "Down", "Down", "Down", "Down", "Return"}));
    QTRY_VERIFY_WITH_TIMEOUT(
        tc::test::TempDir::readFile(collection.program() + "Tablecrate1.ini").find("DisplayType: 2\r\n") !=
            std::string::npos,
        10000);
    QVERIFY(desktop_.isMaximized(*mainWindow));
    QCOMPARE(desktop_.settledFrame(*mainWindow), maximized);
    QVERIFY(close(program, *mainWindow));
    const std::string grid = tc::test::TempDir::readFile(settingsFile(collection, 2));
    QVERIFY2(grid.find(std::string("LastSelectedTable: ") + kBigGame + "\r\n") != std::string::npos,
             grid.c_str());
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--run-program") == 0) return runProgram(argc, argv);
    QApplication application(argc, argv);
    TestWindowPlaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_places.moc"
