// The progress window: start and step texts, the countdown, translated texts, and that it
// lets the window system work while steps run.
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "core/language.h"
#include "core/version.h"
#include "gui/helpers/children.h"
#include "gui/helpers/guitest.h"
#include "matching/gui/forminitialisation.h"

using tc::test::child;

namespace {

// A clock that moves on by the repaint interval whenever it is read: every step shows.
void everyStepShows(tc::TFormInitialisation& form) {
    // The counter is shared, because the clock outlives this function and may be copied; the
    // copies then go on from the same time. The first reading gives one interval, the second two,
    // so a full interval lies between two readings.
    auto now = std::make_shared<qint64>(0);
    form.setClock([now] { return *now += tc::TFormInitialisation::kRepaintIntervalMs; });
}

}  // namespace

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also after a failure. The
    // language file set by translatedTexts is a local there, so its pointer must not stay set for
    // the next test.
    void cleanup() { tc::setCurrentLanguageFile(nullptr); }

    void startWithoutMessageShowsTheMatchingText() {
        tc::TFormInitialisation form;
        QCOMPARE(form.objectName(), QString("FormInitialisation"));
        // This caption belongs to the window before a start. A start replaces it, with nothing if
        // the message is empty.
        QCOMPARE(form.windowTitle(), QString("Initialising, please wait"));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);

        form.startProgress(3, "");
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), QString());
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(), QString("Matching tables, please wait"));
        QCOMPARE(child<QLabel>(form, "LabelVersion")->text(), QString("V") + tc::kVersionNumber);
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->maximum(), 3);
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), 0);
        QVERIFY(!child<QLabel>(form, "Image")->pixmap().isNull());
    }

    // The label ends in seven blanks: five belong to the built-in text and two are added by the
    // program. translatedTexts shows the two alone, since its text has none of its own.
    void stepsCountDownWithTwoMoreBlanks_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("label");
        QTest::newRow("one of three") << 1 << "Matching tables, please wait (2 tables to go)       ";
        QTest::newRow("all three") << 3 << "Matching tables, please wait (0 tables to go)       ";
        // Five steps of three would leave minus two; the count stops at 0 and the bar at 3.
        QTest::newRow("past the end stays at 0")
            << 5 << "Matching tables, please wait (0 tables to go)       ";
    }

    void stepsCountDownWithTwoMoreBlanks() {
        QFETCH(int, steps);
        QFETCH(QString, label);
        tc::TFormInitialisation form;
        // The clock is replaced before the start, so that the times of start and steps come from
        // the same clock.
        everyStepShows(form);
        form.startProgress(3, "");
        for (int i = 0; i < steps; ++i) form.stepProgress();
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(), label);
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), std::min(steps, 3));
    }

    void aMessageIsTheCaptionAndStaysOnSteps() {
        tc::TFormInitialisation form;
        // With each step shown, an unchanged label proves that a given message gets no countdown,
        // not merely that a repaint was left out.
        everyStepShows(form);
        form.startProgress(10, "Checking data base, please wait...");
        QCOMPARE(form.windowTitle(), QString("Checking data base, please wait..."));
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(), QString("Checking data base, please wait..."));
        form.stepProgress();
        form.stepProgress();
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(), QString("Checking data base, please wait..."));
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), 2);
    }

    void aSecondStartBeginsAgain() {
        tc::TFormInitialisation form;
        form.startProgress(2, "");
        form.stepProgress();
        form.stepProgress();
        // Closing hides the window but keeps the object, and the next start has to reset count,
        // range and label: 2 of 2 becomes 0 of 7.
        form.closeProgress();
        QVERIFY(!form.isVisible());
        form.startProgress(7, "");
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), 0);
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->maximum(), 7);
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(), QString("Matching tables, please wait"));
    }

    void translatedTexts() {
        // The file is declared before the form, so it outlives the form that takes its texts from
        // it.
        tc::LanguageFile file = tc::LanguageFile::parse(
            "[Misc]\r\nRSmatchingTables=Tische werden gesucht\r\nRStablesToGo=Noch %d Tische\r\n");
        tc::setCurrentLanguageFile(&file);
        tc::TFormInitialisation form;
        everyStepShows(form);
        form.startProgress(4, "");
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(), QString("Tische werden gesucht"));
        form.stepProgress();
        // One step of four leaves 3, which replaces the %d.
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(), QString("Noch 3 Tische  "));
    }

    void manyStepsReachTheEndAndTheLastCountIsShown() {
        tc::TFormInitialisation form;
        // No clock is set, so this runs on the real time and most of the 50000 steps may fall
        // between repaints. The end values must be exact nevertheless.
        form.startProgress(50000, "");
        for (int i = 0; i < 50000; ++i) form.stepProgress();
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), 50000);
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(),
                 QString("Matching tables, please wait (0 tables to go)       "));
    }

    // Between two repaints the steps are only counted; the bar and the label follow with
    // the next repaint, and the last step always shows.
    void theBarIsSetWithTheRepaintsOnly() {
        tc::TFormInitialisation form;
        qint64 now = 1000;
        // The clock returns the local variable, so time stands still until the test moves it.
        form.setClock([&now] { return now; });
        form.startProgress(100, "");
        // These ten steps come at the very time of the start, so they are counted but not shown.
        for (int i = 0; i < 10; ++i) form.stepProgress();
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), 0);
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(), QString("Matching tables, please wait"));
        // One millisecond short of the interval, the eleventh step is still not shown.
        now += tc::TFormInitialisation::kRepaintIntervalMs - 1;
        form.stepProgress();
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), 0);
        // Now the interval is exactly full, and that is enough for a repaint. The twelfth step
        // shows all that were counted, 10 + 1 + 1 = 12, which leaves 88.
        now += 1;
        form.stepProgress();
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), 12);
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(),
                 QString("Matching tables, please wait (88 tables to go)       "));
        // The clock stands still again, so these steps are held back up to the last one: step 100
        // shows although no interval has passed.
        for (int i = 0; i < 88; ++i) form.stepProgress();
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), 100);
        QCOMPARE(child<QLabel>(form, "LabelMessage")->text(),
                 QString("Matching tables, please wait (0 tables to go)       "));
    }

    // The window system gets its turn while the work runs (timers and paint events are
    // handled), so the window does not look frozen.
    void eventsAreHandledWhileTheWorkRuns() {
        tc::TFormInitialisation form;
        bool handled = false;
        // A timer of 0 ms fires only when events are processed. The test itself does not do that
        // before the check, so the flag can be set only from within startProgress.
        QTimer::singleShot(0, [&] { handled = true; });
        form.startProgress(5, "");
        QVERIFY(handled);

        // The flag is cleared and a new timer set after the start, so that this time the steps
        // have to process the events.
        handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        for (int i = 0; i < 5; ++i) form.stepProgress();  // the last step always repaints
        QVERIFY(handled);
    }
};

TABLECRATE_GUI_TEST(TestProgress)
#include "test_progress.moc"
