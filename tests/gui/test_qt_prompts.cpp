// The program's own prompts (Qt's dialogs) as the configuration dialog opens them: each
// modal dialog is answered from a timer, as a user would answer it.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QtTest>

#include "application/appstate.h"
#include "configuration/configurations.h"
#include "configuration/gui/formconfig.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "platform/gui/qtprompts.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using tc::test::child;

using namespace tc;

namespace {

// Presses the dialog's button of the role, as the mouse does.
void press(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    // Finds the button box at any depth in the dialog, so it serves input and font dialogs alike.
    // A failing QVERIFY records the failure and returns from this function alone; the handler that
    // called it goes on.
    auto* box = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(box && box->button(which));
    QTest::mouseClick(box->button(which), Qt::LeftButton);
}

}  // namespace

class TestQtPrompts : public QObject {
    Q_OBJECT

private slots:
    void nameBoxShowsItsWholeTitle() {
        test::TempDir dir;
        AppState state;
        state.programDir = dir.path();
        // The form is built on a hand-made state without an Application, so the test creates the
        // configurations object itself.
        state.configurations = std::make_unique<TConfigurations>(state.programDir);
        state.config.vpPath = "/opt/vp/VPinballX_GL";
        state.config.tableDirs = {dir.path()};
        // These are the real prompts, not scripted ones. The scope makes them the program's
        // prompts, so the form's buttons open actual Qt dialogs.
        QtPrompts prompts;
        PromptsScope scope(prompts);
        TFormConfig form(state, nullptr);
        form.loadControls();
        form.show();
        int titleRoom = 0;
        int width = 0;
        QString title;
        // The handler has to be set before the click, because the click does not return until the
        // modal dialog is closed.
        test::ModalAnswers modal([&](QWidget* window) {
            auto* box = qobject_cast<QInputDialog*>(window);
            if (box) {
                title = box->windowTitle();
                // The room needed is the title's width plus six font heights: a title of 200
                // pixels in a font 15 pixels high needs 200 + 90 = 290.
                const QFontMetrics metrics(box->font());
                // The title beside the window manager's buttons.
                titleRoom = metrics.horizontalAdvance(title) + 6 * metrics.height();
                width = box->width();
            }
            // This stands outside the condition, so a dialog of another kind is cancelled too and
            // does not block the test.
            press(window, QDialogButtonBox::Cancel);
        });
        QTest::mouseClick(child<QPushButton>(form, "ButtonClose"), Qt::LeftButton);
        // Closing the form asks for the name once, and cancelling that question brings no second
        // dialog.
        QCOMPARE(modal.seen, std::vector<std::string>{"InputBox"});
        QCOMPARE(title, QStringLiteral("Enter Name of Configuration"));
        QVERIFY2(width >= titleRoom, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleRoom)));
    }

    void fontDialogStartsFromTheConfiguredFont() {
        // Only the size is changed in the dialog: the slant and weight stay as configured
        // (the family may have oblique and bold styles next to the upright one).
        AppState state;
        state.mainFont = FontSpec{"DejaVu Sans", 10, -1, false, false, false, false};
        QtPrompts prompts;
        PromptsScope scope(prompts);
        TFormConfig form(state, nullptr);
        form.show();
        QFont shownFirst;
        test::ModalAnswers modal([&](QWidget* window) {
            auto* dialog = qobject_cast<QFontDialog*>(window);
            QVERIFY(dialog);
            // The font is noted before it is changed, so the checks below see what the dialog
            // started with.
            shownFirst = dialog->currentFont();
            // The new font is a copy of the shown one with another size. A wrong slant or weight
            // at the start would therefore be carried into the result.
            QFont bigger = shownFirst;
            bigger.setPointSize(14);
            dialog->setCurrentFont(bigger);
            press(window, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(child<QPushButton>(form, "ButtonFont"), Qt::LeftButton);
        QCOMPARE(modal.seen.size(), std::size_t(1));
        QVERIFY(!shownFirst.italic());
        QCOMPARE(shownFirst.weight(), QFont::Normal);
        // OK has written the chosen font back to the state: the size went from 10 to 14, the rest
        // is as configured.
        QVERIFY(!state.mainFont.italic);
        QVERIFY(!state.mainFont.bold);
        QCOMPARE(state.mainFont.size, 14);
    }

    void programsFilterShowsProgramsFirst() {
        // Browse... for a simulator: the dialog opens in the directory of the path typed,
        // on the programs filter, which shows native programs and ".exe" files (and the
        // directories) but no other file.
        test::TempDir dir;
        dir.write("sim/VPinballX_GL", "#!/bin/sh\n");
        // A native program has no ending to go by, so the file needs its execute permission to
        // pass the filter.
        std::filesystem::permissions(dir / "sim/VPinballX_GL", std::filesystem::perms::owner_all);
        // This one gets no execute permission: it has to be found by its ending, and in capitals.
        dir.write("sim/VPinball.EXE", "MZ");
        dir.write("sim/readme.txt", "text");
        // The file is written just to create the directory "sub", which must stay visible for
        // browsing.
        dir.write("sim/sub/inner", "x");
        AppState state;
        QtPrompts prompts;
        PromptsScope scope(prompts);
        TFormConfig form(state, nullptr);
        form.show();
        child<QLineEdit>(form, "EditVPPath")->setText(QString::fromStdString(dir / "sim/VPinballX_GL"));
        QStringList shown;
        QString directory;
        QString filter;
        test::ModalAnswers modal([&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            QVERIFY(dialog);
            directory = dialog->directory().absolutePath();
            filter = dialog->selectedNameFilter();
            // "listView" is the name Qt gives the list in its own file dialog. A dialog of the
            // desktop has no such child, so finding it also proves that Qt's dialog is in use.
            auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
            QVERIFY(view);
            // Qt reads the directory in the background and the rows arrive later. The first row is
            // waited for, then a little longer for the others.
            QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
            QTest::qWait(100);
            // The rows are read below the view's root index, so they are the entries of this
            // directory that the user sees after filtering.
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
            dialog->reject();
        });
        QTest::mouseClick(child<QPushButton>(form, "ButtonBrowseVP"), Qt::LeftButton);
        QCOMPARE(modal.seen.size(), std::size_t(1));
        // absolutePath ends without a slash, so one is added to match the expected directory.
        QCOMPARE(directory + "/", QString::fromStdString(dir / "sim/"));
        QVERIFY(filter.startsWith(QStringLiteral("Programs")));
        // The rows may come in any order, so they are sorted. The sort minds case: capitals come
        // first, which puts "sub" last.
        shown.sort();
        QCOMPARE(shown, (QStringList{"VPinball.EXE", "VPinballX_GL", "sub"}));
    }

    void fileDialogsShowPlainFiltersAndMatchWithoutCase() {
        // "CSV files (*.csv)" as a user reads it; the dialog itself finds "LIST.CSV" too.
        test::TempDir dir;
        dir.write("LIST.CSV", "a");
        dir.write("lower.csv", "b");
        dir.write("Mixed.Csv", "c");
        dir.write("notes.txt", "d");
        QtPrompts prompts;
        for (const bool saving : {false, true}) {
            QStringList filters;
            QStringList shown;
            // Each round gets its own answers object, so the count of dialogs seen starts at zero
            // for both open and save.
            test::ModalAnswers modal([&](QWidget* window) {
                auto* dialog = qobject_cast<QFileDialog*>(window);
                QVERIFY(dialog);
                filters = dialog->nameFilters();
                auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
                QVERIFY(view);
                QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
                QTest::qWait(100);
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
                dialog->reject();
            });
            // Labels and patterns alternate, separated by bars. The dialog must show "*.CSV" in
            // small letters and "*.*" as "*", which also takes files without a dot.
            const std::string filter = "CSV files (*.CSV)|*.CSV|All files (*.*)|*.*";
            if (saving)
                prompts.saveFile("Save File As", filter, dir.path());
            else
                prompts.openFile("Open", filter, dir.path());
            QCOMPARE(modal.seen.size(), std::size_t(1));
            QCOMPARE(filters, (QStringList{"CSV files (*.csv)", "All files (*)"}));
            shown.sort();
            // Three spellings of the ending match the one pattern and "notes.txt" is left out;
            // sorted by case, "Mixed.Csv" comes before "lower.csv".
            QCOMPARE(shown, (QStringList{"LIST.CSV", "Mixed.Csv", "lower.csv"}));
        }
    }
};

TABLECRATE_GUI_TEST(TestQtPrompts)
#include "test_qt_prompts.moc"
