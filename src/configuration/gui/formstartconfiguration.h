// The Select Configuration dialog: choose the configuration to start (the last started one
// comes preselected; "Always start with this one" skips the dialog at the next starts),
// rename or delete one.
#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace tc {

struct ConfigurationStore;
struct ProgramStart;
class MainHost;

class TFormStartConfiguration : public QDialog {
    Q_OBJECT
public:
    // start: the configuration chosen (written on Start); configurationStore: the list of
    // configurations.
    TFormStartConfiguration(ProgramStart& start, ConfigurationStore& configurationStore, MainHost* host,
                            QWidget* parent = nullptr);

public slots:
    void FormShow();
    void ButtonStartClick();
    void ButtonRenameClick();
    void ButtonDeleteClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The stored name of the selected item; false when none is selected.
    bool selectedName(int& row, std::string& name) const;

    ProgramStart& start_;
    ConfigurationStore& configurationStore_;
    MainHost* host_;

    // Controls; the language files and the tests find them by their object names.
    QListWidget* ListBoxConfigurations = nullptr;
    QPushButton* ButtonStart = nullptr;
    QPushButton* ButtonRename = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QCheckBox* CheckBoxAlwaysStart = nullptr;
};

}  // namespace tc
