// The sortable grid control offscreen: heading presses (left button only, ascending then
// descending), locked sorting, the grey sort heading, bold emphasis of a cell's own object,
// selection that does not follow the rows and the options.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "display/gui/stringgridgv.h"
#include "gui/helpers/guitest.h"

using tc::TStringGridGV;

namespace {

// The emphasis test receives a cell's object as a bare const void pointer and casts it back to
// this type, so an object set on a cell while that test is installed has to be a Flag or null.
struct Flag {
    bool on;
};

}  // namespace

// Each test works on a fresh grid that init builds and fills and cleanup destroys. Grid rows count
// the heading as row 0, while the model leaves it out, so grid row r is model row r - 1. Grid
// calls take the column first and model indexes take the row first.
class TestStringGridGV : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TStringGridGV> grid;
    // The grid is handed the addresses of these members, so they live in the test object, which
    // outlasts every grid. A cell carrying "no" has an object but no emphasis, which differs from
    // a cell with no object at all.
    Flag yes{true}, no{false};

    // Four columns; column 2 holds "b", "c", "a", "B"; column 3 holds numbers.
    void fill() {
        grid->setColCount(4);
        grid->setRowCount(5);
        const char* heads[] = {"Name", "R.", "Author", "Year"};
        for (int c = 0; c < 4; ++c) grid->setCell(c, 0, heads[c]);
        const char* names[] = {"one", "two", "three", "four"};
        // "b" and "B" are equal once case is ignored, so the order in which they come out shows
        // how a sort treats ties.
        const char* authors[] = {"b", "c", "a", "B"};
        const char* years[] = {"1990", "1985", "2001", "1979"};
        for (int r = 1; r <= 4; ++r) {
            grid->setCell(0, r, names[r - 1]);
            grid->setCell(2, r, authors[r - 1]);
            grid->setCell(3, r, years[r - 1]);
        }
        // Four columns of 80 take 320 of the 400 pixels that init gives the grid, so the headings
        // can be pressed without scrolling sideways.
        for (int c = 0; c < 4; ++c) grid->setColWidth(c, 80);
    }

    // Reads from row 1 so that the heading stays out of the comparison. The bytes are taken as
    // UTF-8, which suits the plain ASCII texts of fill but not accented cell texts, which the grid
    // keeps in Windows-1252.
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r < grid->rowCount(); ++r) out << QString::fromStdString(grid->cell(col, r));
        return out;
    }

    // A negative dx means the middle of the heading, otherwise dx counts pixels from its left
    // edge. In a column 80 wide the default lands at 40 and a dx of 78 lands two pixels before the
    // next column.
    QPoint headingPoint(int col, int dx = -1) const {
        QHeaderView* h = grid->horizontalHeader();
        int x = h->sectionViewportPosition(col) + (dx < 0 ? h->sectionSize(col) / 2 : dx);
        return QPoint(x, h->height() / 2);
    }

    // The events go to the viewport, since a QHeaderView is a scroll area and receives its mouse
    // input there.
    void pressHeading(int col, Qt::MouseButton button = Qt::LeftButton, int dx = -1) {
        QTest::mousePress(grid->horizontalHeader()->viewport(), button, {}, headingPoint(col, dx));
        QTest::mouseRelease(grid->horizontalHeader()->viewport(), button, {}, headingPoint(col, dx));
    }

    // Samples the lower right corner, 4 pixels in from both edges, to read the background instead
    // of the heading text or the border. Widget coordinates serve as image coordinates, which
    // holds at a device pixel ratio of 1.
    QColor headingPixel(int col) {
        QHeaderView* h = grid->horizontalHeader();
        QImage image = h->grab().toImage();
        int x = h->sectionViewportPosition(col) + h->sectionSize(col) - 4;
        return image.pixelColor(x, h->height() - 4);
    }

private slots:
    void init() {
        grid = std::make_unique<TStringGridGV>();
        grid->resize(400, 200);
        grid->show();
        // Heading positions and cell rectangles are only meaningful once the window is laid out. A
        // failure here ends init, and Qt Test then skips the test function.
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        fill();
        grid->setCaseSensitive(false);
    }
    void cleanup() { grid.reset(); }

    void headingPressSortsAscendingThenDescending() {
        pressHeading(2);
        QCOMPARE(grid->sortColumn(), 2);
        QVERIFY(grid->sortAscending());
        // Ascending keeps "b" of row 1 before "B" of row 4. The descending result below is the
        // exact reverse, ties included, so "B" then comes before "b".
        QCOMPARE(column(2), QStringList({"a", "b", "B", "c"}));
        pressHeading(2);
        QVERIFY(!grid->sortAscending());
        QCOMPARE(column(2), QStringList({"c", "B", "b", "a"}));
        pressHeading(3);
        QCOMPARE(grid->sortColumn(), 3);
        QVERIFY(grid->sortAscending());
        // Another column starts ascending again, although the last sort was descending. The years
        // all have four digits, so text order and number order agree here.
        QCOMPARE(column(3), QStringList({"1979", "1985", "1990", "2001"}));
        QCOMPARE(grid->cell(2, 0), std::string("Author"));  // heading row stays
    }

    void rightButtonDoesNotSort() {
        pressHeading(2, Qt::RightButton);
        QCOMPARE(grid->sortColumn(), -1);
        QCOMPARE(column(2), QStringList({"b", "c", "a", "B"}));
    }

    void pressAtAColumnBorderSortsByTheColumnUnderIt() {
        // Close to a border a Qt header normally offers to resize the section, so these two
        // presses check that sorting still works there and picks the column actually under the
        // pointer.
        pressHeading(3, Qt::LeftButton, 1);  // just right of the border between 2 and 3
        QCOMPARE(grid->sortColumn(), 3);
        pressHeading(2, Qt::LeftButton, grid->horizontalHeader()->sectionSize(2) - 2);
        QCOMPARE(grid->sortColumn(), 2);
    }

    void lockedSortingIgnoresHeadingAndResort() {
        grid->sortByColumn(2, true);
        grid->setSortingLocked(true);
        // After the sort row 1 holds "a". Its replacement "zz" belongs at the end, so finding it
        // still first after resort() proves that nothing was sorted.
        grid->setCell(2, 1, "zz");
        pressHeading(3);
        QCOMPARE(grid->sortColumn(), 2);
        grid->resort();
        QCOMPARE(column(2).first(), QString("zz"));
        // Column 2 is still the sort column, but a locked grid does not paint its heading grey.
        QVERIFY(headingPixel(2) != QColor(128, 128, 128));
    }

    void sortColumnHeadingIsGrey() {
        QVERIFY(headingPixel(1) != QColor(128, 128, 128));
        grid->sortByColumn(1, true);
        QCOMPARE(headingPixel(1), QColor(128, 128, 128));
        QVERIFY(headingPixel(0) != QColor(128, 128, 128));
        // Column -1 takes the sort mark away again.
        grid->sortByColumn(-1, true);
        QVERIFY(headingPixel(1) != QColor(128, 128, 128));
    }

    void emphasisBoldsOnlyTheCellCarryingAFavourite() {
        grid->setObject(0, 1, &yes);
        grid->setObject(0, 2, &no);
        grid->setEmphasisTest([](const void* o) { return o && static_cast<const Flag*>(o)->on; });
        // Asks the model for the font, as the view does when painting, and turns the grid row into
        // a model row.
        auto bold = [this](int col, int row) {
            QModelIndex i = grid->model()->index(row - 1, col);
            return grid->model()->data(i, Qt::FontRole).value<QFont>().bold();
        };
        QVERIFY(bold(0, 1));
        QVERIFY(!bold(1, 1));
        QVERIFY(!bold(0, 2));
        // with a bold grid font the favourite is the one drawn normal
        QFont f = grid->font();
        // Emphasis inverts the weight of the grid font, so from here on "not bold" is the
        // emphasised state and cells without emphasis are bold.
        f.setBold(true);
        grid->setFont(f);
        QVERIFY(!bold(0, 1));
        QVERIFY(bold(0, 2));
        QVERIFY(bold(1, 1));
        // a favourite follows its row when sorting
        grid->sortByColumn(0, false);  // two, three, one, four
        QCOMPARE(grid->cell(0, 3), std::string("one"));
        // The object moved with "one" from row 1 to row 3. The grid font is still bold, so the
        // emphasised cell reads as normal.
        QVERIFY(!bold(0, 3));
    }

    void clearObjectsDetachesEveryDataRowAtOnceKeepingTheSelection() {
        grid->setObject(0, 0, &yes);  // the heading row's object is not a table's
        grid->setObject(0, 1, &yes);
        grid->setObject(3, 4, &no);
        grid->setEmphasisTest([](const void* o) { return o && static_cast<const Flag*>(o)->on; });
        grid->selectRow(2);
        // Created after the setObject calls, so the spy counts only what clearObjects emits.
        QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
        grid->clearObjects();
        for (int row = 1; row < grid->rowCount(); ++row)
            for (int col = 0; col < grid->colCount(); ++col) QCOMPARE(grid->object(col, row), nullptr);
        QCOMPARE(grid->object(0, 0), static_cast<void*>(&yes));
        QCOMPARE(changes.count(), 1);
        const QModelIndex from = changes.first().at(0).value<QModelIndex>();
        const QModelIndex to = changes.first().at(1).value<QModelIndex>();
        QCOMPARE(from, grid->model()->index(0, 0));
        // The single signal spans all data cells. With 5 grid rows the last model row is 3, one
        // less for the heading and one less for counting from 0.
        QCOMPARE(to, grid->model()->index(grid->rowCount() - 2, grid->colCount() - 1));
        QVERIFY(!grid->model()->data(grid->model()->index(0, 0), Qt::FontRole).value<QFont>().bold());
        QCOMPARE(grid->selectionTop(), 2);
        QCOMPARE(grid->cell(0, 1), std::string("one"));  // the texts stay
    }

    void selectRowAndClearSelection() {
        // With 200 rows in a window 200 pixels high, row 150 lies far out of view, so an unwanted
        // scroll would show in topRow().
        grid->setRowCount(200);
        grid->setTopRow(1);
        grid->selectRow(150);
        QCOMPARE(grid->selectionTop(), 150);
        QCOMPARE(grid->selectionBottom(), 150);
        QCOMPARE(grid->selectionLeft(), 0);
        QCOMPARE(grid->selectionRight(), 3);
        QCOMPARE(grid->topRow(), 1);  // selectRow does not scroll
        grid->setTopRow(148);
        QCOMPARE(grid->topRow(), 148);
        grid->clearSelection();
        QCOMPARE(grid->selectionTop(), -1);
        QCOMPARE(grid->selectionLeft(), -1);
        QCOMPARE(grid->selectedRow(), -1);
    }

    void selectionFollowsItsRowWhenSorting() {
        grid->selectRow(1);           // "one"
        grid->sortByColumn(0, true);  // four, one, three, two
        QCOMPARE(grid->selectionTop(), 2);
        QCOMPARE(grid->cell(0, grid->selectionTop()), std::string("one"));
        // The current index has to move along with the selection.
        QCOMPARE(grid->currentIndex().row(), 1);  // view row of grid row 2
        grid->sortByColumn(0, false);             // two, three, one, four
        QCOMPARE(grid->selectionTop(), 3);
        QCOMPARE(grid->cell(0, grid->selectionTop()), std::string("one"));
    }

    void clickOnACellSelectsItsRowAndReports() {
        QSignalSpy clicks(grid.get(), &TStringGridGV::gridClick);
        // Model row 2 is grid row 3, the row expected to be selected below.
        QRect cellRect = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect.center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(grid->selectionTop(), 3);
        QCOMPARE(grid->selectionLeft(), 0);
        QCOMPARE(grid->selectionRight(), 3);  // whole-row selection
        // The arrow key moves on from the clicked row, and a move by keyboard is reported through
        // gridClick just like a mouse click.
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(grid->selectionTop(), 4);
    }

    void keysReachTheOwnerFirst() {
        QSignalSpy presses(grid.get(), &TStringGridGV::gridKeyPress);
        QTest::keyClick(grid.get(), Qt::Key_T, Qt::NoModifier);
        QCOMPARE(presses.count(), 1);
        QCOMPARE(presses.at(0).at(0).value<QChar>(), QChar('t'));
        // A plain Qt item view would search for a row starting with the typed letter and could
        // land on "two".
        QCOMPARE(grid->selectionTop(), -1);  // no incremental search of its own

        grid->selectRow(1);
        // Sender and receiver share a thread, so the lambda runs during the emit and the grid can
        // see the accepted event before it moves the selection.
        auto connection = connect(grid.get(), &TStringGridGV::gridKeyDown, this, [](QKeyEvent* e) {
            if (e->key() == Qt::Key_Down) e->accept();
        });
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->selectionTop(), 1);  // an accepted key stops there
        disconnect(connection);
    }

    void columnWidthsSurviveAFill() {
        grid->setColWidth(0, 140);
        grid->setColWidth(2, 0);
        grid->beginUpdate();
        grid->setRowCount(2);
        for (int r = 1; r < 1000; ++r) {
            // Grows the grid row by row inside one update. Row 1 already fits the two rows set
            // above, and the last pass, r = 999, leaves 1000 grid rows and so 999 model rows.
            if (r > 1) grid->setRowCount(r + 1);
            grid->setCell(0, r, "row " + std::to_string(r));
        }
        grid->endUpdate();
        QCOMPARE(grid->model()->rowCount(), 999);
        QCOMPARE(grid->horizontalHeader()->sectionSize(0), 140);
        QCOMPARE(grid->colWidth(0), 140);
        QCOMPARE(grid->horizontalHeader()->sectionSize(2), 0);
        grid->horizontalHeader()->resizeSection(1, 33);  // the user drags a border
        QCOMPARE(grid->colWidth(1), 33);
        // A column that does not exist answers with the default width.
        QCOMPARE(grid->colWidth(9), grid->defaultColWidth());
    }

    void editingAndCellSelectionAreOptions() {
        QModelIndex i = grid->model()->index(0, 2);
        QVERIFY(!(grid->model()->flags(i) & Qt::ItemIsEditable));
        // Writing to the model directly is refused too, not only the editable flag withheld.
        QVERIFY(!grid->model()->setData(i, "x", Qt::EditRole));
        grid->setEditing(true);
        // Without row selection the click below selects one cell, so left and right are both 1.
        grid->setRowSelect(false);
        QVERIFY(grid->model()->flags(i) & Qt::ItemIsEditable);
        QVERIFY(grid->model()->setData(i, QString::fromUtf8("Caf\xc3\xa9"), Qt::EditRole));
        QCOMPARE(grid->cell(2, 1), std::string("Caf\xe9"));  // typed text stored as Windows-1252
        QCOMPARE(grid->model()->data(i, Qt::DisplayRole).toString(), QString::fromUtf8("Caf\xc3\xa9"));
        QRect cellRect = grid->visualRect(grid->model()->index(1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect.center());
        QCOMPARE(grid->selectionTop(), 2);
        QCOMPARE(grid->selectionLeft(), 1);
        QCOMPARE(grid->selectionRight(), 1);
    }

    void rowMovesAndInsertsReachTheView() {
        grid->insertRow(2);
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->model()->rowCount(), 5);
        // The new row took grid row 2 and pushed "two" to grid row 3, which is model row 2.
        QCOMPARE(grid->model()->data(grid->model()->index(2, 0), Qt::DisplayRole).toString(), QString("two"));
        // Moving "one" from row 1 to row 5 shifts the others up by one, so the empty inserted row
        // is now first.
        grid->moveRow(1, 5);
        QCOMPARE(grid->model()->data(grid->model()->index(4, 0), Qt::DisplayRole).toString(), QString("one"));
        QCOMPARE(grid->cell(0, 1), std::string(""));
        // One grid row is the heading alone, so the model is empty but still supplies the heading
        // texts.
        grid->setRowCount(1);
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Name"));
    }
};

TABLECRATE_GUI_TEST(TestStringGridGV)
#include "test_stringgridgv.moc"
