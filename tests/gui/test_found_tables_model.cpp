// The found tables as a Qt item model: its rows and texts, the rows a change of single
// entries touches, a reload, and the filter and sort proxy over it. Qt's model tester checks
// every step against the item model rules.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "application/appstate.h"
#include "display/gui/foundtablesmodel.h"
#include "gui/helpers/guitest.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using tc::FoundTablesFilter;
using tc::FoundTablesModel;

namespace {

// A rating of 255 stands for not rated, as the tests below show. The family comes last and has a
// default, so entries of Visual Pinball can leave it out.
struct Entry {
    const char* name;
    const char* version;
    const char* type;
    int rating;
    tc::Family family = tc::Family::VisualPinball;
};

// A collection of found tables in a program directory of its own.
struct Found {
    tc::test::TempDir dir;
    tc::AppState state;

    Found() { state.programDir = dir.path(); }

    // The list of the entry's family takes the new node; the pointer returned is for changing the
    // record later and must not be used once that list is cleared. Add entries before the model is
    // made, or between aboutToChange() and changed(), as the tests do. No file is written at
    // filepath.
    tc::TableNode* add(const Entry& e) {
        auto* node = new tc::TableNode;
        node->info.name = e.name;
        node->info.version = e.version;
        node->info.tabletype = e.type;
        node->info.rating = static_cast<std::uint8_t>(e.rating);
        node->info.family = e.family;
        node->info.filepath = dir / (std::string(e.name) + ".vpx");
        state.collection.found(e.family).pushBack(node);
        return node;
    }
};

// An invalid QVariant turns into an empty string, so a cell without a value compares equal to
// QString().
QString text(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
}

// The rows a dataChanged signal covered, and its columns.
struct Change {
    int firstRow, lastRow, firstColumn, lastColumn;
    bool operator==(const Change&) const = default;
};

std::vector<Change> changes(const QSignalSpy& spy) {
    std::vector<Change> result;
    for (const QList<QVariant>& signal : spy) {
        const auto from = signal[0].value<QModelIndex>();
        const auto to = signal[1].value<QModelIndex>();
        result.push_back({from.row(), to.row(), from.column(), to.column()});
    }
    return result;
}

}  // namespace

// Each test makes its Found before the model, so the model is destroyed first and doesn't outlive
// the collection it was given. The filter, made after the model, goes before it in turn.
class TestFoundTablesModel : public QObject {
    Q_OBJECT

private slots:
    void rowsShowTheRecordsOfBothFamilies() {
        Found found;
        found.add({"Mars", "1.0", "SS", 255});
        found.add({"Comet", "?", "-", 7});
        // Goes into another list than the two before it, yet the model counts on through both:
        // rows 0 and 1 are Visual Pinball, row 2 is Future Pinball.
        found.add({"Space", "2", "Original", 3, tc::Family::FuturePinball});
        FoundTablesModel model(found.state.collection);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), int(FoundTablesModel::ColumnCount));
        QCOMPARE(text(model, 0, FoundTablesModel::ColumnName), QString("Mars"));
        QCOMPARE(text(model, 0, FoundTablesModel::ColumnVersion), QString("1.0"));
        // Unknown fields and no rating show empty; a rating sorts as a number, none first.
        QCOMPARE(text(model, 1, FoundTablesModel::ColumnVersion), QString());
        QCOMPARE(text(model, 1, FoundTablesModel::ColumnType), QString());
        QCOMPARE(text(model, 0, FoundTablesModel::ColumnRating), QString());
        // The stored 255 would sort above the real ratings; SortRole gives -1 instead, which is
        // below them, while the display text stays empty.
        QCOMPARE(
            model.data(model.index(0, FoundTablesModel::ColumnRating), FoundTablesModel::SortRole).toInt(),
            -1);
        QCOMPARE(
            model.data(model.index(1, FoundTablesModel::ColumnRating), FoundTablesModel::SortRole).toInt(),
            7);
        QCOMPARE(text(model, 2, FoundTablesModel::ColumnName), QString("Space"));
        QCOMPARE(model.entryAt(2)->info.name, std::string("Space"));
        QCOMPARE(model.rowOf(model.entryAt(1)), 1);
        QCOMPARE(model.entryAt(3), nullptr);
    }

    void aRatingChangesTheRatingCellOfEveryRowThatTookIt() {
        Found found;
        tc::TableNode* mars = found.add({"Mars", "1.0", "SS", 255});
        found.add({"Comet", "1", "SS", 255});
        found.add({"Mars", "2.0", "SS", 255});
        FoundTablesModel model(found.state.collection);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        found.state.collection.setRating(*mars, 9);

        const int rating = FoundTablesModel::ColumnRating;
        // The rating given to Mars 1.0 also reaches row 2, which shares its name but not its
        // version. Two signals of one row each are expected, as a single range from 0 to 2 would
        // take in Comet, which didn't change.
        QCOMPARE(changes(changed), (std::vector<Change>{{0, 0, rating, rating}, {2, 2, rating, rating}}));
        // A reset would make views drop their selection and current row, so a change of single
        // cells must do without one.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(text(model, 2, rating), QString("9"));
        QCOMPARE(text(model, 1, rating), QString());
    }

    void aFavouriteChangesItsColumnOnly() {
        tc::ScriptedPrompts prompts;
        tc::PromptsScope scope(prompts);
        Found found;
        found.add({"Mars", "1.0", "SS", 255});
        tc::TableNode* comet = found.add({"Comet", "1", "SS", 255});
        FoundTablesModel model(found.state.collection);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        found.state.collection.toggleFavourite(*comet);
        const int favourite = FoundTablesModel::ColumnFavourite;
        QCOMPARE(changes(changed), (std::vector<Change>{{1, 1, favourite, favourite}}));
        QCOMPARE(text(model, 1, favourite), QString("***"));
        QCOMPARE(text(model, 0, favourite), QString());
    }

    void aReloadEmptiesTheRowsFirstAndFillsThemAfter() {
        Found found;
        found.add({"Mars", "1.0", "SS", 255});
        FoundTablesModel model(found.state.collection);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // Has to come before the entries are freed: the model drops its rows in a first reset, so
        // that nothing asked of it in between can reach them. changed() then makes it show the new
        // entries in a second reset, hence the count of 2 below.
        found.state.collection.aboutToChange();
        QCOMPARE(model.rowCount(), 0);  // no row leads to an entry about to be freed
        found.state.collection.vpTables.clear();
        found.add({"Comet", "1", "SS", 255});
        found.add({"Space", "2", "SS", 255});
        found.state.collection.changed();

        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(text(model, 1, FoundTablesModel::ColumnName), QString("Space"));
    }

    void theFilterShowsTheAcceptedRowsSortedAndFollowsChanges() {
        tc::ScriptedPrompts prompts;
        tc::PromptsScope scope(prompts);
        Found found;
        found.add({"Mars", "1.0", "SS", 3});
        tc::TableNode* comet = found.add({"comet", "1", "EM", 10});
        found.add({"Bumper", "1", "SS", 255});
        found.add({"Zeta", "1", "SS", 9});
        FoundTablesModel model(found.state.collection);
        FoundTablesFilter filter;
        filter.setSourceModel(&model);
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // By name, letter case folded.
        filter.sort(FoundTablesModel::ColumnName);
        auto names = [&] {
            QStringList shown;
            for (int row = 0; row < filter.rowCount(); ++row)
                shown << filter.data(filter.index(row, FoundTablesModel::ColumnName)).toString();
            return shown;
        };
        // Compared by character code, the small c would put comet behind Zeta.
        QCOMPARE(names(), QStringList({"Bumper", "comet", "Mars", "Zeta"}));
        // By rating, as numbers (10 after 9), not rated first.
        filter.sort(FoundTablesModel::ColumnRating);
        // Bumper's 255 sorts as -1, then come 3, 9 and 10; as text, 10 would stand before 3.
        QCOMPARE(names(), QStringList({"Bumper", "Mars", "Zeta", "comet"}));

        // Favourites only: a new favourite comes in at once.
        filter.setAccepts([](const tc::TableNode& entry) { return entry.info.favourite != 0; });
        QCOMPARE(filter.rowCount(), 0);
        // Reaches the filter through the model's dataChanged signal, on which it tests the row
        // again, so the test makes no call to the filter.
        found.state.collection.toggleFavourite(*comet);
        QCOMPARE(names(), QStringList({"comet"}));
        // A new rating takes its sorted place.
        filter.setAccepts({});
        found.state.collection.setRating(*comet, 1);
        // The empty function lets every row through again, and the order is still by rating: -1,
        // 1, 3, 9. It happens to equal the order by name checked earlier, though the sort column
        // hasn't changed back.
        QCOMPARE(names(), QStringList({"Bumper", "comet", "Mars", "Zeta"}));
    }
};

TABLECRATE_GUI_TEST(TestFoundTablesModel)
#include "test_found_tables_model.moc"
