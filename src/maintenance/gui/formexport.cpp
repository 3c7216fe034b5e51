/*
 * Lets the user put together a field list and a scope, then writes the matching records to a CSV
 * file. Each field is one list item that is moved, not copied, between the two lists, so it sits
 * in one of them at a time, and the row order of the right list becomes the column order handed to
 * the writer. The small buttons only rearrange items. ButtonSaveClick is where the lists and radio
 * buttons are read and the records gathered, so the result reflects the state at that click.
 */
#include "maintenance/gui/formexport.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "application/collection.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "dialogs/gui/smalldialogs.h"
#include "maintenance/csvexport.h"
#include "platform/prompts.h"

namespace tc {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

QListWidget* fieldList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorting has to stay off: with it on, Qt would place inserted items by caption and undo the
    // order the user gave them.
    list->setSortingEnabled(false);
    return list;
}

// Moves the selected items of from, top to bottom, to the end of to.
void moveSelected(QListWidget* from, QListWidget* to) {
    // The loop header has no increment because takeItem pulls the following items up. With A and B
    // selected in A B C, row 0 gives A, then row 0 is B and goes too, and only C advances the row.
    for (int row = 0; row < from->count();) {
        if (from->item(row)->isSelected()) {
            // takeItem hands the item's ownership to this function and addItem passes it on, so an
            // item taken here must always reach the other list or it leaks.
            QListWidgetItem* item = from->takeItem(row);
            item->setSelected(false);
            to->addItem(item);
        } else {
            ++row;
        }
    }
}

// The rows come out in ascending order. ButtonBelowClick and ButtonAboveClick depend on this when
// they use back() and front() as the lowest and the highest selected place.
std::vector<int> selectedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) rows.push_back(row);
    return rows;
}

}  // namespace

// The collection is kept as a reference and must outlive the dialog. The controls are children of
// the dialog or of its group box, so Qt deletes them along with it.
TFormExport::TFormExport(const Collection& collection, std::function<const TableRecord*(int)> shownEntry,
                         QWidget* parent)
    : QDialog(parent), collection_(collection), shownEntry_(std::move(shownEntry)) {
    setObjectName("FormExport");
    setWindowTitle("Export Table Information");
    // The main window can stay in use while a modeless dialog is open, so the tables to export are
    // not collected here but when Save is clicked.
    setModal(false);
    resize(369, 309);

    LabelAvailable = new QLabel("Available Fields:", this);
    LabelAvailable->setObjectName("LabelAvailable");
    LabelToBeExported = new QLabel("Fields To Be Exported:", this);
    LabelToBeExported->setObjectName("LabelToBeExported");
    ListBoxAvailable = fieldList(this, "ListBoxAvailable");
    ListBoxToBeExported = fieldList(this, "ListBoxToBeExported");
    // Giving the list as parent appends the item at once, so all fields start on the left in the
    // order of kExportFieldNames and the right list starts empty.
    for (std::size_t i = 0; i < kExportFieldNames.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(kExportFieldNames[i]), ListBoxAvailable);
        item->setData(Qt::UserRole, static_cast<int>(i));  // the field, whatever the caption
    }
    ButtonRight = button(this, "ButtonRight", ">");
    ButtonLeft = button(this, "ButtonLeft", "<");
    ButtonBelow = button(this, "ButtonBelow", "\\/");
    ButtonAbove = button(this, "ButtonAbove", "/\\");
    GroupBoxExport = new QGroupBox("Export", this);
    GroupBoxExport->setObjectName("GroupBoxExport");
    // The three radio buttons share the group box as parent, which makes them exclude each other.
    // ButtonSaveClick relies on it: when neither database button is checked, the scope is the
    // available tables.
    RadioButtonVPDataBase = new QRadioButton("Complete VP Data Base", GroupBoxExport);
    RadioButtonVPDataBase->setObjectName("RadioButtonVPDataBase");
    RadioButtonFPDataBase = new QRadioButton("Complete FP Data Base", GroupBoxExport);
    RadioButtonFPDataBase->setObjectName("RadioButtonFPDataBase");
    RadioButtonOnlyAvailable = new QRadioButton("Only Information For Available Tables", GroupBoxExport);
    RadioButtonOnlyAvailable->setObjectName("RadioButtonOnlyAvailable");
    RadioButtonOnlyAvailable->setChecked(true);
    ButtonSave = button(this, "ButtonSave", "Save");
    ButtonCancel = button(this, "ButtonCancel", "Cancel");
    ButtonSave->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(LabelAvailable, 0, 0);
    layout->addWidget(LabelToBeExported, 0, 2);
    layout->addWidget(ListBoxAvailable, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(ButtonRight);
    moves->addWidget(ButtonLeft);
    moves->addStretch();
    layout->addLayout(moves, 1, 1);
    layout->addWidget(ListBoxToBeExported, 1, 2);
    auto* order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(ButtonAbove);
    order->addWidget(ButtonBelow);
    order->addStretch();
    layout->addLayout(order, 1, 3);
    auto* scope = new QVBoxLayout(GroupBoxExport);
    scope->addWidget(RadioButtonVPDataBase);
    scope->addWidget(RadioButtonFPDataBase);
    scope->addWidget(RadioButtonOnlyAvailable);
    layout->addWidget(GroupBoxExport, 2, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons, 3, 0, 1, 4);
    // Both lists show the longest field name whole and share the width.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(1, 1);
    for (QListWidget* list : {ListBoxAvailable, ListBoxToBeExported})
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("Screenshot File Name")) +
                              list->verticalScrollBar()->sizeHint().width() + 16);
    for (QPushButton* small : {ButtonRight, ButtonLeft, ButtonBelow, ButtonAbove})
        small->setFixedWidth(small->fontMetrics().horizontalAdvance("WWW") + 12);

    connect(ButtonRight, &QPushButton::clicked, this, &TFormExport::ButtonRightClick);
    connect(ButtonLeft, &QPushButton::clicked, this, &TFormExport::ButtonLeftClick);
    connect(ButtonBelow, &QPushButton::clicked, this, &TFormExport::ButtonBelowClick);
    connect(ButtonAbove, &QPushButton::clicked, this, &TFormExport::ButtonAboveClick);
    connect(ButtonSave, &QPushButton::clicked, this, &TFormExport::ButtonSaveClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormExport::ButtonCancelClick);
}

// The call is made here rather than in the constructor, so it runs again whenever a closed dialog
// is shown once more.
void TFormExport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this);
}

// Fields arrive behind those already chosen, so the order of the moves is the first version of the
// export order.
void TFormExport::ButtonRightClick() {
    if (ListBoxAvailable->selectedItems().isEmpty()) {
        prompts().error(displayText(tc::tr(msg::RSnoAvailSel)));
        return;
    }
    moveSelected(ListBoxAvailable, ListBoxToBeExported);
}

// Fields return to the end of the left list, not to their first place. The export does not suffer,
// since the field number travels in the item's user data.
void TFormExport::ButtonLeftClick() {
    if (ListBoxToBeExported->selectedItems().isEmpty()) {
        prompts().error(displayText(tc::tr(msg::RSnoTBExportSel)));
        return;
    }
    moveSelected(ListBoxToBeExported, ListBoxAvailable);
}

// Moves only the lowest unbroken run of selected rows; selected rows above a gap stay where they
// are. If that run already touches the bottom, nothing moves.
void TFormExport::ButtonBelowClick() {
    const std::vector<int> selected = selectedRows(ListBoxToBeExported);
    if (selected.empty()) {
        prompts().error(displayText(tc::tr(msg::RSnoTBExportSel)));
        return;
    }
    const int last = selected.back();
    if (last == ListBoxToBeExported->count() - 1) return;
    int runStart = last;
    while (runStart > 0 && ListBoxToBeExported->item(runStart - 1)->isSelected()) --runStart;
    // The item below the run goes above it: the run moves one place down.
    QListWidgetItem* below = ListBoxToBeExported->takeItem(last + 1);
    // Taking the item below leaves the run's rows unchanged, so runStart is still right. With B
    // and C selected in A B C D, D is taken from row 3 and put in at row 1, giving A D B C.
    ListBoxToBeExported->insertItem(runStart, below);
}

// The mirror of ButtonBelowClick: only the highest unbroken run moves, and nothing happens when it
// starts at row 0.
void TFormExport::ButtonAboveClick() {
    const std::vector<int> selected = selectedRows(ListBoxToBeExported);
    if (selected.empty()) {
        prompts().error(displayText(tc::tr(msg::RSnoTBExportSel)));
        return;
    }
    const int first = selected.front();
    if (first == 0) return;
    int runEnd = first;
    while (runEnd + 1 < ListBoxToBeExported->count() && ListBoxToBeExported->item(runEnd + 1)->isSelected())
        ++runEnd;
    // The item above the run goes below it: the run moves one place up.
    QListWidgetItem* above = ListBoxToBeExported->takeItem(first - 1);
    // Taking the item above has shifted the run up by one, so runEnd is now the place just behind
    // it. With B and C selected in A B C D, A leaves row 0 and goes in at row 2, giving B C A D.
    ListBoxToBeExported->insertItem(runEnd, above);
}

void TFormExport::ButtonSaveClick() {
    if (ListBoxToBeExported->count() == 0) {
        prompts().error(displayText(tc::tr(msg::RSnoTBExport)));
        return;
    }
    std::optional<std::string> path =
        prompts().saveFile("Save File As", "CSV files (*.csv)|*.csv|All files (*)|*", "");
    // Giving up the file choice closes the whole dialog, whereas an empty field list or a failed
    // write leaves it open with the user's choices intact.
    if (!path || path->empty()) {
        close();
        return;
    }
    // The default extension, as the file dialog adds it to a name without one.
    const std::size_t slash = path->rfind('/');
    // The dot is searched for only behind the last slash, so one in a folder name does not count:
    // "/data.v1/list" becomes "/data.v1/list.csv", while "list.txt" stays as it is.
    if (path->find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) *path += ".csv";
    try {
        // Being local to the try block, it is destroyed by the unwinding before the handler opens
        // the error box.
        BusyCursor busy;
        std::vector<int> fields;
        for (int row = 0; row < ListBoxToBeExported->count(); ++row)
            fields.push_back(ListBoxToBeExported->item(row)->data(Qt::UserRole).toInt());
        std::vector<const TableRecord*> tables;
        if (RadioButtonVPDataBase->isChecked() || RadioButtonFPDataBase->isChecked()) {
            // The conditional picks one of the two lists by reference, so the addresses collected
            // point at the collection's own records and remain good for the writer.
            for (const TableRecord& entry :
                 RadioButtonVPDataBase->isChecked() ? collection_.vpDatabase : collection_.fpDatabase)
                tables.push_back(&entry);
        } else if (shownEntry_) {
            // The first null ends the walk, so the positions must be filled without gaps from 0.
            for (int position = 0; const TableRecord* entry = shownEntry_(position); ++position)
                tables.push_back(entry);
        }
        writeExportFile(*path, fields, tables);
    } catch (const std::exception& failure) {
        prompts().error(displayText(failure.what()));
        return;
    }
    close();
}

void TFormExport::ButtonCancelClick() { close(); }

}  // namespace tc
