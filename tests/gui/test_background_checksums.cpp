// The window's first start on 1,000 table files of 50 MB each (sparse files) against a
// database with CRC entries: the tables are shown by their names at once, the CRCs follow
// in the background with their progress and a Cancel button in the status line, and a
// file whose CRC names a database entry becomes that entry in the view. Cancelled halfway,
// the next start computes only the rest.
#include <fcntl.h>
#include <unistd.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <cstdio>

#include "application/appstate.h"
#include "application/config_file.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "matching/crc.h"
#include "matching/gui/backgroundchecksums.h"
#include "matching/matches.h"
#include "matching/progress.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using tc::test::child;

using namespace tc;

namespace {

constexpr int kTables = 1000;
constexpr off_t kTableSize = 50ll << 20;

// kTableSize bytes: the file's own path at the start (every file has its own CRC), a hole
// after it.
void sparseFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, path.data(), path.size()), static_cast<ssize_t>(path.size()));
    QCOMPARE(::ftruncate(fd, kTableSize), 0);
    ::close(fd);
}

// The collection: "Attack from Mars (Bally 1995) N.vpx" files (a name the database knows)
// and "Table NNNN.vpx" (unknown); the first file's CRC is the database's Medieval Madness.
struct LargeCollection {
    test::TempDir dir;
    std::string first;

    LargeCollection() {
        char name[64];
        std::vector<std::string> names;
        for (int i = 0; i < kTables; ++i) {
            if (i % 10 == 0)
                std::snprintf(name, sizeof name, "Attack from Mars (Bally 1995) %03d.vpx", i);
            else
                std::snprintf(name, sizeof name, "Table %04d.vpx", i);
            names.emplace_back(name);
            std::filesystem::create_directories(dir / "tables");
            sparseFile(dir / ("tables/" + names.back()));
        }
        first = *std::min_element(names.begin(), names.end());
        const std::string madness = fileCrcText(dir / ("tables/" + first));
        dir.write(
            "Tablecrate.dat",
            "Attack from Mars\\1.0\\Attack from Mars (Bally 1995)\\Jo\\1995\\Bally\\Historic\\?\\?\\y\r\n"
            "Medieval Madness\\1.0\\" +
                madness + "\\Ann\\1997\\Williams\\Historic\\?\\?\\y\r\n");
        dir.write("Tablecrate.FPdat", "");
        AppState state;
        state.programDir = dir.path();
        state.displayType = 0;  // simple list
        state.config.tableDirs = {dir / "tables/"};
        saveConfig(state);
    }

    // The cache lines of table files whose CRC is still to be computed.
    int pendingLines() const {
        const std::string cache = dir.read("Tablecrate.matches");
        int count = 0;
        for (std::size_t at = cache.find("\\?\r\n"); at != std::string::npos;
             at = cache.find("\\?\r\n", at + 1))
            ++count;
        return count;
    }
};

QStringList rows(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

}  // namespace

class TestBackgroundChecksums : public QObject {
    Q_OBJECT

private slots:
    void theTablesComeFirstAndTheCrcsRefineThem() {
        LargeCollection collection;
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        int remaining = 0;
        {
            Application app(collection.dir.path(), {});
            app.FormShow();
            auto* list = child<QListWidget>(app.formMain, "ListBox");
            // Shown before any CRC: the first file by the name it carries.
            QCOMPARE(list->count(), kTables);
            QVERIFY(!rows(list).filter("Medieval Madness").size());
            QCOMPARE(rows(list).filter("Attack from Mars").size(), kTables / 10);
            auto* label = child<QLabel>(app.formMain, "LabelChecksums");
            auto* cancel = child<QPushButton>(app.formMain, "ButtonCancelChecksums");
            QVERIFY(label->isVisibleTo(app.formMain));
            QVERIFY(cancel->isVisibleTo(app.formMain));
            QCOMPARE(label->text(), QString("Checksums: 0 of %1 tables").arg(kTables));

            // In the background the first file's CRC names Medieval Madness: its row says so.
            QTRY_VERIFY_WITH_TIMEOUT(rows(list).filter("Medieval Madness").size() == 1, 120000);
            QCOMPARE(list->count(), kTables);
            QCOMPARE(rows(list).filter("Attack from Mars").size(), kTables / 10 - 1);
            QTRY_VERIFY_WITH_TIMEOUT(app.backgroundChecksums->doneCount() >= 3, 120000);
            QVERIFY(label->text().startsWith("Checksums: "));

            // A click on Cancel stops the worker; what it found is on disk.
            QTest::mouseClick(cancel, Qt::LeftButton);
            QVERIFY(!app.backgroundChecksums->running());
            QVERIFY(!label->isVisibleTo(app.formMain));
            QVERIFY(!cancel->isVisibleTo(app.formMain));
            const int done = static_cast<int>(app.backgroundChecksums->doneCount());
            QVERIFY(done < kTables);
            remaining = collection.pendingLines();
            QCOMPARE(remaining, kTables - done);
            QVERIFY(collection.dir.read("Tablecrate.matches")
                        .find(collection.first + "\\Medieval Madness\\1.0\\") != std::string::npos);
            QVERIFY2(prompts.shown.empty(), prompts.shown.empty() ? "" : prompts.shown[0].text.c_str());
        }

        // The next start: Medieval Madness from the cache at once, only the rest to compute.
        Application app(collection.dir.path(), {});
        app.FormShow();
        auto* list = child<QListWidget>(app.formMain, "ListBox");
        QCOMPARE(rows(list).filter("Medieval Madness").size(), 1);
        QCOMPARE(app.backgroundChecksums->totalCount(), static_cast<std::size_t>(remaining));
        QCOMPARE(child<QLabel>(app.formMain, "LabelChecksums")->text(),
                 QString("Checksums: 0 of %1 tables").arg(remaining));
        // The program ends while the CRCs run: the worker stops, nothing is left running.
        app.FormClose();
        QVERIFY(!app.backgroundChecksums->running());
    }

    void aReloadStopsTheCrcsAndStartsThemAgainForTheRest() {
        LargeCollection collection;
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        Application app(collection.dir.path(), {});
        app.FormShow();
        QTRY_VERIFY_WITH_TIMEOUT(app.backgroundChecksums->doneCount() >= 2, 120000);
        // The entries the worker's results were meant for are freed by the reload.
        // Results the worker sent and the window has not taken yet are dropped with it.
        const std::size_t done = app.backgroundChecksums->doneCount();
        NoProgress progress;
        app.state.collection.reload(progress);
        QVERIFY(app.backgroundChecksums->running());
        QCOMPARE(app.backgroundChecksums->totalCount(), static_cast<std::size_t>(kTables) - done);
        QTRY_VERIFY_WITH_TIMEOUT(
            rows(child<QListWidget>(app.formMain, "ListBox")).filter("Medieval Madness").size() == 1, 120000);
        QCOMPARE(child<QListWidget>(app.formMain, "ListBox")->count(), kTables);
    }
};

TABLECRATE_GUI_TEST(TestBackgroundChecksums)
#include "test_background_checksums.moc"
