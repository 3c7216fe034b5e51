// The window over data that would freeze or empty it: a table name of 10 MB (from a
// database line) in the grid, a configuration path that is a directory, a configured table
// directory that is missing, a sparse favourites file of 20 GB and a configuration file of
// binary data. The window stays usable, names what it left out and loses nothing.
#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/text.h"
#include "display/gui/stringgridgv.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "gui/helpers/running.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "support/scriptedprompts.h"

using tc::test::child;

using namespace tc;
using tc::test::listRows;
using tc::test::RunningProgram;
namespace fs = std::filesystem;

namespace {

constexpr int kCompactGrid = 2;

// The grid's own delegate, noting the longest text any cell gave it to lay out while it
// painted.
class MeasuringDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    mutable qsizetype longest = 0;
    mutable int painted = 0;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        longest = std::max(longest, option->text.size());
        ++painted;
    }
};

// The longest text of any label of the window (the preview's details among them).
qsizetype longestLabel(const QWidget& window) {
    qsizetype longest = 0;
    for (const QLabel* label : window.findChildren<QLabel*>())
        longest = std::max(longest, label->text().size());
    return longest;
}

}  // namespace

class TestBoundedData : public QObject {
    Q_OBJECT

private slots:
    void tableNameOfTenMegabytesKeepsTheGridResponsive();
    void configurationPathThatIsADirectoryIsAnError();
    void missingTableDirectoryIsNamed();
    void favouritesFileOfTwentyGigabytesIsLeftOut();
    void configurationOfBinaryDataIsKeptAndTold();
};

// Key presses in the compact grid over a table whose name in the database is 10 MB long:
// the current row moves with each press, and no cell and no label is given more than a
// name's 1,000 characters (and a version) to lay out (judged by what the views are given to paint, not
// by a clock: with the name whole, each press laid out 10 MB of text).
void TestBoundedData::tableNameOfTenMegabytesKeepsTheGridResponsive() {
    test::Collection collection;
    const std::string huge(10u << 20, 'H');
    collection.dir.write("Tablecrate.dat", "Aaa\\1\\aaa\\Joe\\1980\\Bally\\Historic\\-\\-\\y\r\n" + huge +
                                               "\\1.0\\huge\\" + huge +
                                               "\\1990\\Bally\\Historic\\-\\-\\y\r\n"
                                               "Zzz\\1\\zzz\\Ann\\2000\\Bally\\Historic\\-\\-\\y\r\n");
    collection.dir.write("huge tables/huge.vpt", "h");
    collection.dir.write("huge tables/aaa.vpt", "a");
    collection.dir.write("huge tables/zzz.vpt", "z");
    collection.writeConfig("1", kCompactGrid, {collection.dir / "huge tables/"});
    RunningProgram run(collection);
    auto* grid = child<TStringGridGV>(run.form(), "StringGrid");
    QVERIFY(grid->isVisible());
    auto* measuring = new MeasuringDelegate(grid);
    grid->setItemDelegate(measuring);
    QCOMPARE(grid->rowCount(), 4);  // the heading and three tables

    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    const int first = grid->selectedRow();
    QVERIFY(first >= 1);
    QList<int> visited{first};
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(grid, press < 2 ? Qt::Key_Down : Qt::Key_Up);
        visited << grid->selectedRow();
        grid->viewport()->repaint();  // what the press shows, painted now
    }
    QCOMPARE(visited, QList<int>({1, 2, 3, 2, 1}));
    QVERIFY(measuring->painted > 0);
    // a cell joins a name and its version at most
    QVERIFY2(measuring->longest <= qsizetype(2 * kMaxFieldCharacters),
             qPrintable(QString::number(measuring->longest)));
    QVERIFY2(longestLabel(run.form()) <= qsizetype(kMaxFieldCharacters),
             qPrintable(QString::number(longestLabel(run.form()))));
    // the name is there, cut with its ellipsis
    bool cutNameShown = false;
    for (int row = 1; row < grid->rowCount(); ++row)
        for (int col = 0; col < grid->colCount(); ++col)
            cutNameShown |= grid->cell(col, row).starts_with(std::string(999, 'H') + "\x85");
    QVERIFY(cutNameShown);
}

// A configuration path that is a directory: an error box names it; no configuration
// dialog as for a first run, and the directory stays.
void TestBoundedData::configurationPathThatIsADirectoryIsAnError() {
    test::Collection collection;
    fs::create_directory(collection.dir / "Tablecrate1.ini");
    RunningProgram run(collection);
    QVERIFY2(run.modal.seen.empty(), run.modal.seen.empty() ? "" : run.modal.seen[0].c_str());
    QCOMPARE(run.prompts.shown.size(), std::size_t(1));
    QCOMPARE(run.prompts.shown[0].kind, PromptKind::Error);
    QVERIFY2(run.prompts.shown[0].text.find(collection.dir / "Tablecrate1.ini") != std::string::npos,
             run.prompts.shown[0].text.c_str());
    QVERIFY(fs::is_directory(collection.dir / "Tablecrate1.ini"));
}

// A configured table directory that is gone: the other tables are shown, and one error box
// names the directory.
void TestBoundedData::missingTableDirectoryIsNamed() {
    test::Collection collection;
    const std::string gone = collection.dir / "gone/";
    collection.writeConfig("1", 8, {gone, collection.tables()});
    RunningProgram run(collection);
    QCOMPARE(listRows(child<QListWidget>(run.form(), "ListBox")).size(), 6);
    QCOMPARE(run.prompts.shown.size(), std::size_t(1));
    QCOMPARE(run.prompts.shown[0].kind, PromptKind::Error);
    QVERIFY2(run.prompts.shown[0].text.find(gone) != std::string::npos, run.prompts.shown[0].text.c_str());
}

// A sparse favourites file of 20 GB: every table shown, one warning names the file.
void TestBoundedData::favouritesFileOfTwentyGigabytesIsLeftOut() {
    test::Collection collection;
    collection.writeConfig("1", 8, {collection.tables()});
    const std::string favourites = collection.dir / "Tablecrate.favourites";
    std::ofstream(favourites, std::ios::binary) << "302\r\nBig Game\r\n";
    QCOMPARE(::truncate(favourites.c_str(), 20LL << 30), 0);
    RunningProgram run(collection);
    QCOMPARE(listRows(child<QListWidget>(run.form(), "ListBox")).size(), 6);
    QCOMPARE(run.prompts.shown.size(), std::size_t(1));
    QCOMPARE(run.prompts.shown[0].kind, PromptKind::Warning);
    QVERIFY2(run.prompts.shown[0].text.find(favourites) != std::string::npos,
             run.prompts.shown[0].text.c_str());
}

// A configuration of binary data: the user is told it was kept as ".bak" before anything
// is written, nothing of the data is taken, and the window starts with a sound, empty
// configuration.
void TestBoundedData::configurationOfBinaryDataIsKeptAndTold() {
    test::Collection collection;
    std::string junk;
    for (int i = 0; i < 2048; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
    collection.dir.write("Tablecrate1.ini", junk);
    RunningProgram run(collection);
    QVERIFY(!run.prompts.shown.empty());
    QCOMPARE(run.prompts.shown[0].kind, PromptKind::Warning);
    QVERIFY2(run.prompts.shown[0].text.find("Tablecrate1.ini.bak") != std::string::npos,
             run.prompts.shown[0].text.c_str());
    QCOMPARE(collection.dir.read("Tablecrate1.ini.bak"), junk);
    QVERIFY(collection.dir.read("Tablecrate1.ini").starts_with("302\r\n"));
    QCOMPARE(run.app.state.config.vpPath, std::string());
}

TABLECRATE_GUI_TEST(TestBoundedData)
#include "test_bounded_data.moc"
