// The configuration dialog: simulator paths, table directories, display type, switches and
// the main window's font. Its controls edit the configuration in memory as the user types,
// so Cancel keeps what was typed; OK names the configuration, saves it and rebuilds the
// collection.
#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace tc {

struct AppState;
class MainHost;

// The grid and tree display types can be chosen in the dialog.
inline constexpr bool kGridAndTreeDisplaysAvailable = true;

class TFormConfig : public QDialog {
    Q_OBJECT
public:
    TFormConfig(AppState& state, MainHost* host, QWidget* parent = nullptr);

    // The controls from the configuration in memory (also run when the dialog is shown).
    void loadControls();
    // The display type of the checked radio button.
    int checkedDisplayType() const;
    // Shows the e-mail settings dialog; the button is disabled while none is set.
    void setEmailSettingsOpener(std::function<void()> opener);
    // The main window's "Update Table Database" and "Import Table Database..." items: while
    // no table database is installed the dialog offers them.
    void setTableDatabaseCommands(QAction* update, QAction* import);

public slots:
    void FormShow();
    void ButtonCloseClick();
    void ButtonCancelClick();
    void ButtonBrowseVPClick();
    void ButtonBrowseFPClick();
    void ButtonAddClick();
    void ButtonDeleteClick();
    void ButtonBrowseFlyersDirClick();
    void ButtonBrowseRulesDirClick();
    void ButtonFontClick();
    void ButtonConfigureEmailClick();

    // Cancel, as the button, Escape and the window's close button do it.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* addDisplayRadio(QButtonGroup* group, const char* name, const char* caption, int type);
    void storeTexts();
    // On a first start: each simulator path that cannot be run is named, and kept only when
    // the user says so. False: back to the dialog.
    bool simulatorPathsKept();
    void addTableDatabaseBox(QVBoxLayout* layout);
    void showTableDatabaseBox();
    std::optional<std::string> browseExecutable(const std::string& title, const std::string& current);

    AppState& state_;
    MainHost* host_;
    QButtonGroup* displayTypes_ = nullptr;
    std::function<void()> emailOpener_;
    bool loading_ = false;
    QAction* updateTableDatabase_ = nullptr;
    QAction* importTableDatabase_ = nullptr;

    // Controls; the language files and the tests find them by their object names.
    QLabel* LabelFirstRun = nullptr;
    QLineEdit* EditVPPath = nullptr;
    QLineEdit* EditFPPath = nullptr;
    QListWidget* ListBoxDirs = nullptr;
    QLineEdit* EditFlyersDir = nullptr;
    QLineEdit* EditRulesDir = nullptr;
    QCheckBox* CheckBoxKillPP = nullptr;
    QCheckBox* CheckBoxRecursively = nullptr;
    QCheckBox* CheckBoxShowFileName = nullptr;
    QCheckBox* CheckBoxSuppressExtraction = nullptr;
    // Shown with more than one configuration.
    QCheckBox* CheckBoxAlwaysStart = nullptr;
    QRadioButton* RadioButtonSimpleList = nullptr;
    QRadioButton* RadioButtonSimpleGrid = nullptr;
    QRadioButton* RadioButtonCompactGrid = nullptr;
    QRadioButton* RadioButtonGridMultiWindow = nullptr;
    QRadioButton* RadioButtonListMultiWindow = nullptr;
    QRadioButton* RadioButtonSimpleTree = nullptr;
    QRadioButton* RadioButtonCompactTree = nullptr;
    QRadioButton* RadioButtonTreeMultiWindow = nullptr;
    QRadioButton* RadioButtonCompactList = nullptr;
    QPushButton* ButtonClose = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonBrowseVP = nullptr;
    QPushButton* ButtonBrowseFP = nullptr;
    QPushButton* ButtonAdd = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonBrowseFlyersDir = nullptr;
    QPushButton* ButtonBrowseRulesDir = nullptr;
    QPushButton* ButtonFont = nullptr;
    QPushButton* ButtonConfigureEmail = nullptr;
    QGroupBox* GroupBoxTableDatabase = nullptr;
    QLabel* LabelNoTableDatabase = nullptr;
    QPushButton* ButtonUpdateTableDatabase = nullptr;
    QPushButton* ButtonImportTableDatabase = nullptr;
};

}  // namespace tc
