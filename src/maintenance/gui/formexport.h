// The export dialog: the user picks the fields and their order, the scope (the tables the
// main window shows, or a whole database) and the file.
#pragma once

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tc {

class Collection;
struct TableRecord;

class TFormExport : public QDialog {
    Q_OBJECT
public:
    // shownEntry(position): the table the main window shows at that position, null past
    // the last one.
    TFormExport(const Collection& collection, std::function<const TableRecord*(int)> shownEntry,
                QWidget* parent = nullptr);

public slots:
    void ButtonRightClick();
    void ButtonLeftClick();
    void ButtonBelowClick();
    void ButtonAboveClick();
    void ButtonSaveClick();
    void ButtonCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const Collection& collection_;
    std::function<const TableRecord*(int)> shownEntry_;

    // Controls; the language files and the tests find them by their object names.
    QLabel* LabelAvailable = nullptr;
    QLabel* LabelToBeExported = nullptr;
    QListWidget* ListBoxAvailable = nullptr;
    QListWidget* ListBoxToBeExported = nullptr;
    QPushButton* ButtonRight = nullptr;
    QPushButton* ButtonLeft = nullptr;
    QPushButton* ButtonBelow = nullptr;
    QPushButton* ButtonAbove = nullptr;
    QGroupBox* GroupBoxExport = nullptr;
    QRadioButton* RadioButtonVPDataBase = nullptr;
    QRadioButton* RadioButtonFPDataBase = nullptr;
    QRadioButton* RadioButtonOnlyAvailable = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

}  // namespace tc
