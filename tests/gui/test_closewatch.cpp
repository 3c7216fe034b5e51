// The close watch on a real X server: an Xvfb started by the test, a window opened by this
// same program (run again with "--show-window TITLE DISPLAY"), and the watch that asks it
// to close. Fails with a message when Xvfb is not installed (make test installs it).
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cstring>
#include <filesystem>

#include "gui/helpers/xdesktop.h"
#include "platform/closewatch.h"
#include "support/scopedenv.h"

// Xlib comes after Qt: its macros (None, Bool, Status) clash with names in Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

namespace {

// The small window program: a top-level window with the title, that exits with 0 when it
// is asked to close (WM_DELETE_WINDOW) and with 3 when nobody asks within 20 seconds.
int showWindow(const char* title, const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (!display) return 2;
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    XStoreName(display, window, title);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    const int fd = ConnectionNumber(display);
    for (int waited = 0; waited < 200;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
                XCloseDisplay(display);
                return 0;
            }
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval tick{0, 100000};
        if (select(fd + 1, &readable, nullptr, nullptr, &tick) == 0) ++waited;
    }
    XCloseDisplay(display);
    return 3;
}

}  // namespace

class TestCloseWatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void closesTheWindowOfTheLaunchedTable();
    void leavesOtherTitlesAlone();
    void followsTheLatestLaunch();
    void withoutDisplayDoesNothing();

private:
    // Starts the window program; false when it did not get its window up.
    bool openWindow(QProcess& process, const QString& title);

    QProcess xvfb_;
    QString display_;
};

void TestCloseWatch::initTestCase() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QFAIL(
            "Xvfb is not installed (make test installs it): the close watch needs a real X server to be "
            "tested");
    for (int number = 91; number < 140 && display_.isEmpty(); ++number) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
            std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            continue;
        const QString name = QStringLiteral(":%1").arg(number);
        xvfb_.start(xvfb, {name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(5000)) QFAIL("Xvfb could not be started");
        for (int i = 0; i < 100; ++i) {
            if (Display* probe = XOpenDisplay(name.toLatin1().constData())) {
                XCloseDisplay(probe);
                if (tc::test::displayServedBy(number, xvfb_.processId())) display_ = name;
                break;
            }
            if (xvfb_.state() != QProcess::Running) break;
            QTest::qWait(50);
        }
        if (display_.isEmpty() && xvfb_.state() == QProcess::Running) {
            xvfb_.kill();
            xvfb_.waitForFinished(2000);
        }
    }
    QVERIFY2(!display_.isEmpty(), "no X display could be started");
}

void TestCloseWatch::cleanupTestCase() {
    if (xvfb_.state() == QProcess::Running) {
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(3000)) xvfb_.kill();
        xvfb_.waitForFinished(2000);
    }
}

bool TestCloseWatch::openWindow(QProcess& process, const QString& title) {
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--show-window"), title, display_});
    if (!process.waitForStarted(5000)) return false;
    return process.waitForReadyRead(5000) && process.readLine().trimmed() == "ready";
}

void TestCloseWatch::closesTheWindowOfTheLaunchedTable() {
    QProcess window;
    QVERIFY(openWindow(window, QStringLiteral("Visual Pinball - [Big Game 1.2]")));
    tc::CloseWatch watch;
    watch.setDisplayName(display_.toStdString());
    watch.setBaseName("Big Game 1.2");
    QCOMPARE(watch.timer().interval(), 2000);
    QVERIFY(!watch.isActive());
    watch.start();
    // The first look is 2000 ms after the start.
    QTest::qWait(1000);
    QCOMPARE(window.state(), QProcess::Running);
    QTRY_VERIFY_WITH_TIMEOUT(window.state() == QProcess::NotRunning, 6000);
    QCOMPARE(window.exitCode(), 0);
    QVERIFY(!watch.isActive());
}

void TestCloseWatch::leavesOtherTitlesAlone() {
    QProcess longer;
    QProcess shorter;
    QVERIFY(openWindow(longer, QStringLiteral("Visual Pinball - [Big Game] (2)")));
    QVERIFY(openWindow(shorter, QStringLiteral("Visual Pinball - [Big")));
    tc::CloseWatch watch;
    watch.setDisplayName(display_.toStdString());
    watch.setBaseName("Big Game");
    watch.start();
    QVERIFY(!watch.tick());
    QVERIFY(watch.isActive());
    QVERIFY(!longer.waitForFinished(500));
    QCOMPARE(shorter.state(), QProcess::Running);
    // Exactly the title: closed.
    QVERIFY(tc::closeWindowTitled(display_.toStdString(), "Visual Pinball - [Big"));
    QVERIFY(shorter.waitForFinished(5000));
    QVERIFY(tc::closeWindowTitled(display_.toStdString(), "Visual Pinball - [Big Game] (2)"));
    QVERIFY(longer.waitForFinished(5000));
}

void TestCloseWatch::followsTheLatestLaunch() {
    QProcess window;
    QVERIFY(openWindow(window, QStringLiteral("Visual Pinball - [Second]")));
    tc::CloseWatch watch;
    watch.setDisplayName(display_.toStdString());
    watch.setBaseName("First");
    watch.start();
    QVERIFY(!watch.tick());
    QVERIFY(watch.isActive());
    // Another launch before the first window appeared: its title is the one watched.
    watch.setBaseName("Second");
    QVERIFY(watch.tick());
    QVERIFY(!watch.isActive());
    QVERIFY(window.waitForFinished(5000));
    QCOMPARE(window.exitCode(), 0);
}

void TestCloseWatch::withoutDisplayDoesNothing() {
    {
        tc::test::ScopedEnv noDisplay("DISPLAY", nullptr);
        tc::CloseWatch watch;
        watch.setBaseName("Big Game");
        watch.start();
        QVERIFY(!watch.tick());
        QVERIFY(watch.isActive());
    }
    // A display that cannot be opened: nothing either.
    QVERIFY(!tc::closeWindowTitled(":999", "Visual Pinball - [Big Game]"));
}

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--show-window") == 0) return showWindow(argv[2], argv[3]);
    QCoreApplication application(argc, argv);
    TestCloseWatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_closewatch.moc"
