// The views and dialogs follow the collection: a delete in the edit dialog and a changed
// configuration load and match the collection again while the list, the tree or the grid
// and the dialogs hold entries of the old lists. Run under AddressSanitizer too: an entry
// kept past the reload is a use after free there.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "configuration/gui/formconfig.h"
#include "display/gui/maindisplay.h"
#include "display/gui/stringgridgv.h"
#include "display/settings.h"
#include "editing/gui/formedit.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "support/scriptedprompts.h"
#include "tablefiles/gui/formtableinfo.h"

using namespace tc;

namespace {

template <typename T>
T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no %s", name);
    return found;
}

// Selects the first table of the view the display shows, by a click of the mouse.
void clickFirstTable(TFormMain& main, int displayType) {
    if (displayType == kSimpleList || displayType == kCompactList || displayType == kListMultiWindow) {
        auto* list = child<QListWidget>(&main, "ListBox");
        QVERIFY(list->count() > 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    } else if (displayType == kSimpleTree || displayType == kCompactTree || displayType == kTreeMultiWindow) {
        auto* tree = child<QTreeWidget>(&main, "TreeView");
        QVERIFY(tree->topLevelItemCount() > 0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->topLevelItem(0)).center());
    } else {
        auto* grid = child<TStringGridGV>(&main, "StringGrid");
        QVERIFY(grid->model()->rowCount() > 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
    }
}

int shownTables(TFormMain& main, int displayType) {
    if (displayType == kSimpleList || displayType == kCompactList || displayType == kListMultiWindow)
        return child<QListWidget>(&main, "ListBox")->count();
    if (displayType == kSimpleTree || displayType == kCompactTree || displayType == kTreeMultiWindow)
        return child<QTreeWidget>(&main, "TreeView")->topLevelItemCount();
    return child<TStringGridGV>(&main, "StringGrid")->model()->rowCount() - 1;
}

void trigger(QWidget* window, const char* actionName) {
    QAction* action = window->findChild<QAction*>(QString::fromLatin1(actionName));
    QVERIFY2(action, actionName);
    action->trigger();
}

// The program over the test collection in the display type, its window shown as the
// program shows it.
struct Running {
    explicit Running(int displayType) : scope(prompts) {
        collection.writeConfig("1", displayType, {collection.tables()});
        app = std::make_unique<Application>(collection.program(), std::vector<std::string>{});
        app->FormShow();
        app->formMain->show();
    }
    TFormMain& main() { return *app->formMain; }

    // Selects the first table and opens the edit dialog for it, as a user does; the name the
    // dialog shows (empty when it did not open), then Cancel.
    QString nameInEditDialog(int displayType) {
        clickFirstTable(main(), displayType);
        modal.forget();
        QString nameShown;
        modal.setHandler([&](QWidget* window) {
            nameShown = child<QLineEdit>(window, "EditName")->text();
            QTest::mouseClick(child<QPushButton>(window, "ButtonCancel"), Qt::LeftButton);
        });
        trigger(&main(), "menuItemEdit");
        QTest::qWaitFor([&] { return !nameShown.isEmpty(); });
        return nameShown;
    }

    test::Collection collection;
    ScriptedPrompts prompts;
    PromptsScope scope;
    test::ModalAnswers modal;
    std::unique_ptr<Application> app;
};

}  // namespace

class TestCollectionReload : public QObject {
    Q_OBJECT

private slots:
    void deleteInTheEditDialogReloadsUnderEveryView_data();
    void deleteInTheEditDialogReloadsUnderEveryView();
    void changedConfigurationWhileDialogsHoldEntries_data();
    void changedConfigurationWhileDialogsHoldEntries();
};

void TestCollectionReload::deleteInTheEditDialogReloadsUnderEveryView_data() {
    QTest::addColumn<int>("displayType");
    QTest::newRow("SimpleList") << int(kSimpleList);
    QTest::newRow("CompactGrid") << int(kCompactGrid);
    QTest::newRow("SimpleTree") << int(kSimpleTree);
    QTest::newRow("CompactTree") << int(kCompactTree);
    QTest::newRow("CompactList") << int(kCompactList);
}

void TestCollectionReload::deleteInTheEditDialogReloadsUnderEveryView() {
    QFETCH(int, displayType);
    Running run(displayType);
    TFormMain& main = run.main();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Six tables; the grids show the two versions of Big Game in one row.
    const int tables = shownTables(main, displayType);
    QVERIFY(tables == 6 || tables == 5);

    // A save writes the user's line for the first table.
    clickFirstTable(main, displayType);
    run.modal.setHandler([&](QWidget* window) {
        QCOMPARE(window->objectName(), QStringLiteral("FormEdit"));
        child<QLineEdit>(window, "EditAuthors")->setText(QStringLiteral("Someone Else"));
        QTest::mouseClick(child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
    });
    trigger(&main, "menuItemEdit");
    QTRY_VERIFY(!run.app->formEdit->isVisible());
    QVERIFY(run.collection.dir.read(kVpUserFile).find("Someone Else") != std::string::npos);

    // An empty name deletes that line: the collection is loaded and matched again while
    // the view shows the old entries.
    clickFirstTable(main, displayType);
    run.modal.forget();
    run.prompts.answers.push_back(PromptResult::Yes);
    run.modal.setHandler([&](QWidget* window) {
        child<QLineEdit>(window, "EditName")->clear();
        QTest::mouseClick(child<QPushButton>(window, "ButtonSave"), Qt::LeftButton);
    });
    trigger(&main, "menuItemEdit");
    QTRY_VERIFY(!run.app->formEdit->isVisible());
    QCOMPARE(run.collection.dir.read(kVpUserFile).find("Someone Else"), std::string::npos);
    QCOMPARE(run.app->formEdit->editState().editedEntry, nullptr);
    QCOMPARE(shownTables(main, displayType), tables);

    // The views hold the new entries: selecting and editing again reads them.
    QVERIFY(!run.nameInEditDialog(displayType).isEmpty());
    QVERIFY(run.app->formEdit->editState().editedEntry != nullptr);
    main.close();
}

void TestCollectionReload::changedConfigurationWhileDialogsHoldEntries_data() {
    QTest::addColumn<int>("displayType");
    QTest::addColumn<int>("newDisplayType");
    QTest::newRow("ListToTree") << int(kSimpleList) << int(kSimpleTree);
    QTest::newRow("TreeToGrid") << int(kCompactTree) << int(kCompactGrid);
    QTest::newRow("GridToList") << int(kGridMultiWindow) << int(kCompactList);
}

void TestCollectionReload::changedConfigurationWhileDialogsHoldEntries() {
    QFETCH(int, displayType);
    QFETCH(int, newDisplayType);
    Running run(displayType);
    TFormMain& main = run.main();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // The edit dialog keeps the entry it was opened for after Cancel.
    clickFirstTable(main, displayType);
    run.modal.setHandler([&](QWidget* window) {
        QTest::mouseClick(child<QPushButton>(window, "ButtonCancel"), Qt::LeftButton);
    });
    trigger(&main, "menuItemEdit");
    QTRY_VERIFY(!run.app->formEdit->isVisible());
    QVERIFY(run.app->formEdit->editState().editedEntry != nullptr);

    // The configuration dialog's OK with another display type.
    trigger(&main, "menuItemConfiguration");
    QTRY_VERIFY(run.app->formConfig->isVisible());
    const char* const radioButtons[] = {
        "RadioButtonSimpleList",      "RadioButtonSimpleGrid",      "RadioButtonCompactGrid",
        "RadioButtonGridMultiWindow", "RadioButtonListMultiWindow", "RadioButtonSimpleTree",
        "RadioButtonCompactTree",     "RadioButtonTreeMultiWindow", "RadioButtonCompactList"};
    QTest::mouseClick(child<QAbstractButton>(run.app->formConfig, radioButtons[newDisplayType]),
                      Qt::LeftButton);
    run.prompts.texts.push_back(std::string("Standard Configuration"));
    QTest::mouseClick(child<QPushButton>(run.app->formConfig, "ButtonClose"), Qt::LeftButton);
    QTRY_VERIFY(!run.app->formConfig->isVisible());
    QCOMPARE(main.display()->typeNumber(), newDisplayType);
    QCOMPARE(shownTables(main, newDisplayType), newDisplayType == kCompactGrid ? 5 : 6);

    // Every holder let go of the old entries.
    QCOMPARE(run.app->formEdit->editState().editedEntry, nullptr);
    QCOMPARE(run.app->formTableInfo->infoEntry(), nullptr);

    // The new view's entries are the new lists' own.
    const QString nameShown = run.nameInEditDialog(newDisplayType);
    QVERIFY(!nameShown.isEmpty());
    QCOMPARE(run.app->formEdit->editState().editedEntry->info.name, nameShown.toStdString());
    main.close();
}

TABLECRATE_GUI_TEST(TestCollectionReload)
#include "test_collection_reload.moc"
