// What a user's mouse does to item views, as real events at the place the user points at:
// a row of a list, a column heading of a grid; and a step taken in a modal dialog while it
// is shown.
#pragma once

#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPoint>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace tc::test {

// A left click on the row, scrolled into sight first (modifiers: Ctrl toggles the row).
inline void clickListItem(QListWidget* list, QListWidgetItem* item, Qt::KeyboardModifiers modifiers = {}) {
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(item).center());
}

// A double click on the row: the first click selects it, the second press is the double
// click.
inline void doubleClickListItem(QListWidget* list, QListWidgetItem* item) {
    clickListItem(list, item);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// A left click in the middle of the heading of the column.
inline void clickHeading(QTableView* view, int column) {
    QHeaderView* header = view->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// A left click on a cell of the view's model row (the grid's data row minus one).
inline void clickCell(QTableView* view, int modelRow, int column = 0) {
    const QModelIndex index = view->model()->index(modelRow, column);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Runs action once the dialog is shown modally (the next pass of its event loop), then
// closes it if it is still open.
inline void whenShown(QDialog& dialog, std::function<void()> action) {
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        if (dialog.isVisible()) action();
        if (dialog.isVisible()) dialog.reject();
    });
}

}  // namespace tc::test
