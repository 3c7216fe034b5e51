// The edit and table information dialogs inside the running program: the automatic
// extraction at start-up, the popup commands, and the save updating the shown list item,
// grid row and tree node.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "display/gui/maindisplay.h"
#include "display/gui/stringgridgv.h"
#include "display/settings.h"
#include "editing/gui/formedit.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/events.h"
#include "gui/helpers/guitest.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "matching/crc.h"
#include "model/compound_writer.h"  // the libgsf writer of the model tests
#include "support/scriptedprompts.h"
#include "tablefiles/gui/formtableinfo.h"
#include "tablefiles/gui/imageconvert_qt.h"

using tc::test::child;

using namespace tc;

namespace {

// The collection with media directories and Mystery.vpt as a real table file that names
// itself "Mystery Ship" 3 and carries a PNG screenshot.
void prepare(test::Collection& collection, int displayType) {
    for (const char* sub : {"Screenshots", "Rules", "FPScreenshots", "FPRules", "Flyers"})
        std::filesystem::create_directories(collection.dir / sub);
    tctest::vpTable({{"TableName", "Mystery Ship"}, {"TableVersion", "3"}, {"AuthorName", "Eve"}})
        .stream("TableInfo/Screenshot", tctest::tinyPng())
        .write(collection.tables() + "Mystery.vpt");
    collection.writeConfig("1", displayType, {collection.tables()});
}

TableNode* findEntry(AppState& state, const std::string& name) {
    for (TableNode* node = state.vpTables.first(); node; node = node->next)
        if (node->info.name == name) return node;
    return nullptr;
}

// The line of the user's database file that starts with the prefix; empty when none does.
std::string lineStartingWith(const std::string& text, const std::string& prefix) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
        if (line.rfind(prefix, 0) == 0) return line;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// The main window's "Edit" button opens the edit dialog on the selected table; `type`
// changes its fields and its "Save" button saves. True when the dialog was shown and the
// save closed it.
bool editWithTheDialog(Application& app, test::ModalAnswers& modal, const std::function<void()>& type) {
    bool shown = false;
    bool closedBySave = false;
    modal.forget();
    modal.setHandler([&](QWidget* window) {
        if (window == app.formEdit) {
            shown = true;
            type();
            QTest::mouseClick(child<QPushButton>(app.formEdit, "ButtonSave"), Qt::LeftButton);
            closedBySave = !window->isVisible();
        }
        window->close();
    });
    QTest::mouseClick(child<QPushButton>(app.formMain, "ButtonEdit"), Qt::LeftButton);
    modal.setHandler({});
    return shown && closedBySave;
}

// The program over the collection, its window shown as the program does.
struct Running {
    explicit Running(int displayType) : scope(prompts) {
        prepare(collection, displayType);
        app = std::make_unique<Application>(collection.program(), std::vector<std::string>{});
        app->formMain->show();
        app->FormShow();
    }
    QListWidget* list() { return child<QListWidget>(app->formMain, "ListBox"); }
    // Clicks the row of the list that shows the text; the row, null when there is none.
    QListWidgetItem* clickRow(const char* text) {
        const QList<QListWidgetItem*> found = list()->findItems(QString::fromUtf8(text), Qt::MatchExactly);
        if (found.size() != 1) return nullptr;
        test::clickListItem(list(), found.first());
        return found.first();
    }

    test::Collection collection;
    ScriptedPrompts prompts;
    PromptsScope scope;
    test::ModalAnswers modal;
    std::unique_ptr<Application> app;
};

}  // namespace

class TestEditDialogDisplay : public QObject {
    Q_OBJECT

private slots:
    void startUpExtractsAndThePopupHasTheCommands() {
        test::Collection collection;
        prepare(collection, kSimpleList);
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        test::ModalAnswers modal;
        Application app(collection.program(), {});
        app.FormShow();

        // The pass took the table file's information over, the PNG screenshot as JPEG.
        TableNode* mystery = findEntry(app.state, "Mystery Ship");
        QVERIFY(mystery);
        QCOMPARE(mystery->info.version, std::string("3"));
        QCOMPARE(mystery->info.pictures[0], std::string("Mystery Ship3.jpg"));
        const std::string shot = collection.dir.read("Screenshots/Mystery Ship3.jpg");
        QVERIFY(shot.rfind("\xFF\xD8\xFF", 0) == 0);
        QVERIFY(collection.dir.read("Tablecrate.userdat").find("Mystery Ship\\3\\") == 0);
        QVERIFY(!child<QListWidget>(app.formMain, "ListBox")
                     ->findItems("Mystery Ship 3", Qt::MatchExactly)
                     .isEmpty());

        // The popup: the two commands after "Show Table Type Lists", the edit item shown.
        const QList<QAction*> items = child<QMenu>(app.formMain, "PopupMenu")->actions();
        const int typeLists = items.indexOf(child<QAction>(app.formMain, "menuItemShowTableTypeLists"));
        QVERIFY(typeLists >= 0 && typeLists + 2 < items.size());
        QCOMPARE(items[typeLists + 1]->objectName(), QStringLiteral("menuItemGetTableInformation"));
        QCOMPARE(items[typeLists + 1]->text(), QStringLiteral("Get Table Information..."));
        QCOMPARE(items[typeLists + 2]->objectName(), QStringLiteral("takeOverScreenshotFromClipboard"));
        QCOMPARE(items[typeLists + 2]->text(), QStringLiteral("Take Over Screenshot From Clipboard"));
        QVERIFY(!child<QPushButton>(app.formMain, "ButtonEdit")->isHidden());
        QVERIFY(child<QAction>(app.formMain, "menuItemEdit")->isVisible());
        QVERIFY(app.formEdit && app.formTableInfo);
        QCOMPARE(app.formEdit->parent(), app.formMain);

        // "Get Table Information..." on the selected table shows the dialog.
        QListWidget* list = child<QListWidget>(app.formMain, "ListBox");
        list->setCurrentItem(list->findItems("Mystery Ship 3", Qt::MatchExactly).first());
        QString shownName;
        modal.setHandler([&](QWidget* window) {
            if (window == app.formTableInfo)
                shownName = child<QLineEdit>(app.formTableInfo, "EditName")->text();
            window->close();
        });
        app.formMain->popupItem("menuItemGetTableInformation")->trigger();
        QCOMPARE(shownName, QStringLiteral("Mystery Ship"));

        // "Take Over Screenshot From Clipboard" writes the picture and stores the line.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(picture);
        collection.dir.write("Screenshots/Mystery Ship3.jpg", "old");
        prompts.answers.push_back(PromptResult::Yes);  // overwrite
        app.formMain->popupItem("takeOverScreenshotFromClipboard")->trigger();
        QVERIFY(collection.dir.read("Screenshots/Mystery Ship3.jpg").rfind("\xFF\xD8\xFF", 0) == 0);
        QVERIFY(prompts.messages().back().find("successfully saved") != std::string::npos);
        QGuiApplication::clipboard()->clear();

        // "Edit" opens the edit dialog for the selected table.
        QString editTitle;
        modal.forget();
        modal.setHandler([&](QWidget* window) {
            if (window == app.formEdit) editTitle = app.formEdit->windowTitle();
            window->close();
        });
        QTest::mouseClick(child<QPushButton>(app.formMain, "ButtonEdit"), Qt::LeftButton);
        QCOMPARE(editTitle, QStringLiteral("Edit Table Information (Mystery.vpt)"));
    }

    void saveUpdatesTheShownListItem() {
        Running run(kSimpleList);
        Application& app = *run.app;
        QListWidgetItem* item = run.clickRow("Fantasy 1");
        QVERIFY(item);
        TableNode* entry = itemEntry(item);
        QVERIFY(editWithTheDialog(app, run.modal, [&] {
            child<QLineEdit>(app.formEdit, "EditName")->setText(QStringLiteral("Fantasy Land"));
            child<QLineEdit>(app.formEdit, "EditVersion")->clear();
        }));
        QCOMPARE(item->text(), QStringLiteral("Fantasy Land"));
        QCOMPARE(entry->info.name, std::string("Fantasy Land"));
        // Another table selected: its item keeps its text.
        QListWidgetItem* other = run.clickRow("Old Timer 2");
        QVERIFY(other);
        app.formEdit->openEditDialog(entry, true);
        child<QLineEdit>(app.formEdit, "EditName")->setText(QStringLiteral("Fantasy World"));
        QTest::mouseClick(child<QPushButton>(app.formEdit, "ButtonSave"), Qt::LeftButton);
        QCOMPARE(other->text(), QStringLiteral("Old Timer 2"));
        QCOMPARE(entry->info.name, std::string("Fantasy World"));
        QVERIFY(lineStartingWith(run.collection.dir.read("Tablecrate.userdat"), "Fantasy World\\") != "");
        QVERIFY(run.prompts.shown.empty());
    }

    void saveUpdatesTheShownGridRow() {
        Running run(kSimpleGrid);
        Application& app = *run.app;
        TStringGridGV* grid = child<TStringGridGV>(app.formMain, "StringGrid");
        TableNode* entry = findEntry(app.state, "Fantasy");
        QVERIFY(entry);
        int row = -1;
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->object(0, r) == entry) row = r;
        QVERIFY(row > 0);
        test::clickCell(grid, row - 1);
        QCOMPARE(grid->selectedRow(), row);
        QVERIFY(editWithTheDialog(app, run.modal, [&] {
            child<QLineEdit>(app.formEdit, "EditAuthors")->setText(QStringLiteral("Bob, Cy"));
            child<QComboBox>(app.formEdit, "ComboBoxType")->setEditText(QStringLiteral("Remake"));
        }));
        auto column = [&](const std::string& heading) {
            for (int c = 0; c < grid->colCount(); ++c)
                if (grid->cell(c, 0) == heading) return c;
            return -1;
        };
        QCOMPARE(grid->cell(column("Table"), row), std::string("Fantasy 1"));
        QCOMPARE(grid->cell(column("Author(s): "), row), std::string("Bob, Cy"));
        QCOMPARE(grid->cell(column("Type: "), row), std::string("Remake"));
        // The new type joins the shown types.
        QVERIFY(!child<QListWidget>(app.formMain, "ListBoxShow")
                     ->findItems("Remake", Qt::MatchFixedString)
                     .isEmpty());
    }

    void saveUpdatesTheShownTreeNode() {
        Running run(kSimpleTree);
        Application& app = *run.app;
        QTreeWidget* tree = child<QTreeWidget>(app.formMain, "TreeView");
        TableNode* entry = findEntry(app.state, "Fantasy");
        QVERIFY(entry);
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItem* item :
             tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
            if (treeItemEntry(item) == entry) node = item;
        QVERIFY(node);
        node->setExpanded(true);  // the information lines come with opening the table
        QVERIFY(node->childCount() > 0);
        QTreeWidgetItem* groupAbove = node->parent();
        const QString groupText = groupAbove ? groupAbove->text(0) : QString();
        // A detail line stands for its table.
        tree->scrollToItem(node->child(0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(node->child(0)).center());
        QCOMPARE(tree->currentItem(), node->child(0));
        QVERIFY(editWithTheDialog(app, run.modal, [&] {
            child<QLineEdit>(app.formEdit, "EditVersion")->setText(QStringLiteral("2"));
            child<QLineEdit>(app.formEdit, "EditAuthors")->setText(QStringLiteral("Dee"));
        }));
        QCOMPARE(node->text(0), QStringLiteral("Fantasy 2"));
        bool authorLine = false;
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->text(0) == QStringLiteral("Author(s):  Dee")) authorLine = true;
        QVERIFY(authorLine);
        if (groupAbove) QCOMPARE(groupAbove->text(0), groupText);
    }

    void takeOverScreenshotStoresTheLineEvenWithoutAPicture() {
        Running run(kSimpleList);
        QListWidgetItem* item = run.clickRow("Fantasy 1");
        QVERIFY(item);
        TableNode* entry = itemEntry(item);
        const std::string line =
            "Fantasy\\1\\" + fileCrcText(entry->info.filepath) + "\\Bob\\2005\\?\\Original\\";
        QAction* takeOver = child<QAction>(run.app->formMain, "takeOverScreenshotFromClipboard");

        // No picture: the message, and the line is stored all the same.
        QGuiApplication::clipboard()->clear();
        run.prompts.shown.clear();
        takeOver->trigger();
        QCOMPARE(run.prompts.messages(), std::vector<std::string>{"No picture in clipboard!"});
        QCOMPARE(lineStartingWith(run.collection.dir.read("Tablecrate.userdat"), line), line + "?\\?\\y\r\n");

        // A picture: written under the table's name and version, named in the line.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(picture);
        run.prompts.shown.clear();
        takeOver->trigger();
        QVERIFY(run.collection.dir.read("Screenshots/Fantasy1.jpg").rfind("\xFF\xD8\xFF", 0) == 0);
        QCOMPARE(entry->info.pictures[0], std::string("Fantasy1.jpg"));
        QCOMPARE(lineStartingWith(run.collection.dir.read("Tablecrate.userdat"), line),
                 line + "Fantasy1.jpg\\?\\y\r\n");
        QCOMPARE(run.prompts.messages().size(), std::size_t(1));
        QVERIFY(run.prompts.messages()[0].find("successfully saved") != std::string::npos);
        QVERIFY(run.modal.seen.empty());  // the edit dialog is never shown
        QGuiApplication::clipboard()->clear();

        // No table selected (the row clicked off again with Ctrl): nothing happens.
        test::clickListItem(run.list(), item, Qt::ControlModifier);
        QVERIFY(run.list()->selectedItems().isEmpty());
        const std::string before = run.collection.dir.read("Tablecrate.userdat");
        run.prompts.shown.clear();
        takeOver->trigger();
        QVERIFY(run.prompts.shown.empty());
        QCOMPARE(run.collection.dir.read("Tablecrate.userdat"), before);
    }
};

TABLECRATE_GUI_TEST(TestEditDialogDisplay)
#include "test_edit_dialog_display.moc"
