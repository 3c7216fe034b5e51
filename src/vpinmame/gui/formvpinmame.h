// The ROM browser: every game whose ROMs the emulator finds, in a sortable grid whose rows
// carry their game's index; checks of the ROMs of one or all games, the game's options,
// and a start of the game in the emulation window.
#pragma once

#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace tc {

struct ProgramStart;
class ProgressSink;
class TController;
class TFormEmulation;
class TStringGridGV;

class TFormVPinMame : public QWidget {
    Q_OBJECT
public:
    TFormVPinMame(const ProgramStart& start, TController& controller, ProgressSink& progress,
                  QWidget* parent = nullptr);

    // The game index a grid row carries; -1 for none.
    int gameIndexOfRow(int row) const;

    // Column widths in pixels as designed for the 8-point font: the least each column gets.
    static constexpr int kColumns = 6;
    static constexpr int kColumnWidths[kColumns] = {292, 34, 58, 54, 54, 70};

public slots:
    void FormShow();
    void ButtonAuditAllClick();
    void menuItemCheckRomsClick();
    void menuItemShowOptionsClick();
    void menuItemStartClick();
    void ButtonCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Escape closes the window, as its Close button does.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeHeadings();
    // The columns sized to their content, or as the user drew them.
    void sizeColumns();
    void releaseRows();
    // The selected row's game index after the checks of the popup commands; -1 to stop.
    int selectedGame();
    void onSelectedGame(const std::function<void(int gameIndex)>& command);
    void bringToFront();

    const ProgramStart& start_;
    TController& controller_;
    ProgressSink& progress_;
    // The game indices the rows carry, owned here until the next filling.
    std::deque<int> gameIndices_;
    bool placed_ = false;
    // Widths the user drew (0: sized to the content), kept in the program directory.
    std::vector<int> userWidths_;
    // The widths sizeColumns gave last.
    std::vector<int> givenWidths_;
    bool widthsChanged_ = false;
    bool sizingColumns_ = false;

    // Controls; the language files and the tests find them by their object names.
    TStringGridGV* StringGrid = nullptr;
    QWidget* PanelBottom = nullptr;
    QPushButton* ButtonAuditAll = nullptr;
    QLabel* LabelMenuHint1 = nullptr;
    QLabel* LabelMenuHint2 = nullptr;
    QPushButton* ButtonClose = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* menuItemCheckRoms = nullptr;
    QAction* menuItemShowOptions = nullptr;
    QAction* menuItemStart = nullptr;
    TFormEmulation* FormEmulation = nullptr;
};

}  // namespace tc
