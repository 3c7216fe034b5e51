/*
 * Lists the games whose ROMs are available and lets the user check, configure or start one. Each
 * time the program shows the window, FormShow reloads the collection, fills the grid and ties each
 * game's row to its index; commands go back from the selected row to that index, since rows are
 * filtered and sorted. Menu commands pass through onSelectedGame, which first sets the game's name
 * in the controller. Column widths drawn by the user are loaded at the first show, respected by
 * sizeColumns and saved on hiding. A started game is watched in FormEmulation.
 */
#include "vpinmame/gui/formvpinmame.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "application/programstart.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "dialogs/gui/smalldialogs.h"
#include "display/gui/stringgridgv.h"
#include "matching/progress.h"
#include "platform/gui/mnemonics.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"
#include "vpinmame/controller.h"
#include "vpinmame/gui/formemulation.h"
#include "vpinmame/gui/vpinmamedialogs.h"
#include "vpinmame/rombrowsersettings.h"

namespace tc {

namespace {

constexpr int kStateColumn = 5;
constexpr int kBottomPanelHeight = 41;
const char* kNotChecked = "Not Checked";

// Keeps the progress window and the busy cursor for a scope, also when a call fails.
class ProgressScope {
public:
    // If startProgress throws, the destructor does not run, but busy_ is already built and is
    // still destroyed.
    ProgressScope(ProgressSink& progress, int steps, const std::string& message) : progress_(progress) {
        progress_.startProgress(steps, message);
    }
    ~ProgressScope() { progress_.closeProgress(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    BusyCursor busy_;
    ProgressSink& progress_;
};

}  // namespace

TFormVPinMame::TFormVPinMame(const ProgramStart& start, TController& controller, ProgressSink& progress,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), start_(start), controller_(controller), progress_(progress) {
    setObjectName(QStringLiteral("FormVPinMame"));
    setWindowTitle(QStringLiteral("Available VPinMame ROMs"));
    resize(596, 552);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    StringGrid = new TStringGridGV(this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setColCount(kColumns);
    // The heading and one data row; an empty list keeps that blank row, which has no game
    // attached.
    StringGrid->setRowCount(2);
    StringGrid->setRowSelect(true);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setShowGrid(true);
    // The user may widen a column; the widths drawn are kept (see rombrowsersettings.h).
    StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // While the grid has the focus, key events go to it first and not to this window; eventFilter
    // catches those that open the menu.
    StringGrid->installEventFilter(this);
    layout->addWidget(StringGrid, 1);

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(kBottomPanelHeight);
    auto* bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(8, 2, 8, 2);
    ButtonAuditAll = new QPushButton(QStringLiteral("Check All ROMs"), PanelBottom);
    ButtonAuditAll->setObjectName(QStringLiteral("ButtonAuditAll"));
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    LabelMenuHint1 = new QLabel(QStringLiteral("Select entry and press right"), PanelBottom);
    LabelMenuHint1->setObjectName(QStringLiteral("Label1"));
    LabelMenuHint2 = new QLabel(QStringLiteral("mouse button for menu!"), PanelBottom);
    LabelMenuHint2->setObjectName(QStringLiteral("Label2"));
    labels->addWidget(LabelMenuHint1);
    labels->addWidget(LabelMenuHint2);
    ButtonClose = new QPushButton(QStringLiteral("Close"), PanelBottom);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    bottom->addWidget(ButtonAuditAll);
    bottom->addSpacing(12);
    bottom->addLayout(labels);
    bottom->addStretch(1);
    bottom->addWidget(ButtonClose);
    layout->addWidget(PanelBottom);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto addItem = [this](const char* name, const char* caption, void (TFormVPinMame::*handler)()) {
        QAction* action = PopupMenu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    menuItemCheckRoms = addItem("menuItemCheckRoms", "Check ROMs", &TFormVPinMame::menuItemCheckRomsClick);
    menuItemShowOptions =
        addItem("menuItemShowOptions", "Show Options", &TFormVPinMame::menuItemShowOptionsClick);
    menuItemStart = addItem("menuItemStart", "Start", &TFormVPinMame::menuItemStartClick);
    connect(StringGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        PopupMenu->popup(StringGrid->viewport()->mapToGlobal(position));
    });
    keepMnemonics(PopupMenu);
    connect(StringGrid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int size) {
                // The last column takes the room that is left; its width is the window's. The grid
                // puts the widths given back after each filling: not the user's doing.
                if (sizingColumns_ || col < 0 || col >= kColumns - 1) return;
                // A resize to the width that sizeColumns last gave is the grid's own; recording it
                // would freeze an automatic width as the user's.
                if (static_cast<std::size_t>(col) < givenWidths_.size() && givenWidths_[col] == size) return;
                // Zero marks a column the user has not drawn: with nothing saved before, drawing
                // only column 1 to 90 gives 0, 90 and zeros, and sizeColumns keeps measuring the
                // others.
                userWidths_.resize(kColumns, 0);
                userWidths_[static_cast<std::size_t>(col)] = size;
                widthsChanged_ = true;
            });

    connect(ButtonAuditAll, &QPushButton::clicked, this, &TFormVPinMame::ButtonAuditAllClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormVPinMame::ButtonCloseClick);

    // FormCreate: column widths, sorted by the first column, ascending, without regard to case.
    sizeColumns();
    StringGrid->setCaseSensitive(false);
    StringGrid->sortByColumn(0, true);
    writeHeadings();

    // A child of this window, so it is destroyed along with it; its own Qt::Window flag keeps it a
    // separate window.
    FormEmulation = new TFormEmulation(controller_, this);
    connect(FormEmulation, &TFormEmulation::emulationEnded, this, &TFormVPinMame::bringToFront);
}

void TFormVPinMame::writeHeadings() {
    const Message headings[kColumns] = {msg::RStable, msg::RSyear2,   msg::RScompany2,
                                        msg::RSrom,   msg::RScloneOf, msg::RSstate};
    // Qualified because a plain tr would find QObject's translation function instead of the
    // program's.
    for (int col = 0; col < kColumns; ++col) StringGrid->setCell(col, 0, tc::tr(headings[col]));
}

void TFormVPinMame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored; the
    // games are not fetched again for those.
    if (event->spontaneous()) return;
    if (!placed_) {
        centreOnScreen(this);
        placed_ = true;
        userWidths_ = loadRomColumnWidths(start_.programDir);
    }
    FormShow();
}

void TFormVPinMame::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!widthsChanged_ || event->spontaneous()) return;
    // Cleared before saving, so a failing save is reported once and not at each later hide, until
    // a width changes again.
    widthsChanged_ = false;
    try {
        saveRomColumnWidths(start_.programDir, userWidths_);
    } catch (const std::exception& failure) {
        // An exception must not travel out through Qt's event handling, so it ends here as a
        // message.
        prompts().error(displayText(failure.what()));
    }
}

void TFormVPinMame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        ButtonCloseClick();
    else
        QWidget::keyPressEvent(event);
}

bool TFormVPinMame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid && opensPopupMenu(event)) {
        // At the selected row, as a right click there would.
        const QRect row = StringGrid->visualRect(StringGrid->currentIndex());
        const QRect shown = StringGrid->viewport()->rect();
        // With no current row, or one scrolled out of view, the menu opens at the top left corner
        // of the grid's viewport.
        const QPoint place =
            row.isValid() && shown.intersects(row) ? QPoint(row.left() + 8, row.bottom()) : shown.topLeft();
        PopupMenu->popup(StringGrid->viewport()->mapToGlobal(place));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormVPinMame::sizeColumns() {
    // Each column as wide as its widest text at the font in use, at least its designed
    // width, unless the user drew it wider or narrower.
    std::vector<int> widths(kColumnWidths, kColumnWidths + kColumns);
    for (int col = 0; col < kColumns; ++col) {
        widths[col] = std::max(widths[col], StringGrid->horizontalHeader()->sectionSizeHint(col));
        for (int row = 0; row < StringGrid->rowCount(); ++row) {
            const std::string& text = StringGrid->cell(col, row);
            if (!text.empty())
                widths[col] = std::max(widths[col], StringGrid->cellWidthFor(qStringFromStored(text)));
        }
        // A drawn width wins even when it is narrower: designed 60 and widest text 85 give 85, but
        // a drawn 40 gives 40.
        if (static_cast<std::size_t>(col) < userWidths_.size() && userWidths_[col] > 0)
            widths[col] = userWidths_[col];
    }
    // Setting a width can fire sectionResized; the flag keeps the constructor's handler from
    // taking these widths for the user's.
    sizingColumns_ = true;
    for (int col = 0; col < kColumns; ++col) StringGrid->setColWidth(col, widths[col]);
    sizingColumns_ = false;
    givenWidths_ = widths;
}

int TFormVPinMame::gameIndexOfRow(int row) const {
    // Column 0 carries a pointer to the game's index. It is null for the blank row of an empty
    // list and after releaseRows, which gives -1.
    const auto* index = static_cast<const int*>(StringGrid->object(0, row));
    return index ? *index : -1;
}

void TFormVPinMame::releaseRows() {
    // The pointers lead into gameIndices_, so they are taken out of the grid before the list is
    // emptied; otherwise they would dangle.
    for (int row = 1; row < StringGrid->rowCount(); ++row) StringGrid->setObject(0, row, nullptr);
    gameIndices_.clear();
}

void TFormVPinMame::FormShow() {
    writeHeadings();
    reportControllerFailures([this] {
        // gameCount and game answer from the last reload, so this comes first.
        controller_.reloadGames();
        ProgressScope scope(progress_, controller_.gameCount(), tc::tr(msg::RSfetchingInfo));
        StringGrid->beginUpdate();
        // Ends the update on leaving the scope, also when a controller call throws. Declared after
        // scope, it is destroyed first, so the grid's update ends before the progress window
        // closes.
        struct EndUpdate {
            TStringGridGV* grid;
            ~EndUpdate() { grid->endUpdate(); }
        } endUpdate{StringGrid};
        // Must precede the shrinking to two rows, while the rows that hold pointers can still be
        // reached.
        releaseRows();
        StringGrid->setRowCount(2);
        StringGrid->clearRow(1);
        bool firstRow = true;
        for (int j = 0; j < controller_.gameCount(); ++j) {
            progress_.stepProgress();
            const PinMameGame game = controller_.game(j);
            if (!game.romsAvailable) continue;
            int row = 1;
            if (!firstRow) {
                // The first game uses the blank row 1. For the second, rowCount is 2, so it gets
                // row 2 and the grid grows to 3.
                row = StringGrid->rowCount();
                StringGrid->setRowCount(row + 1);
            }
            firstRow = false;
            StringGrid->setCell(0, row, game.description);
            StringGrid->setCell(1, row, game.year);
            StringGrid->setCell(2, row, game.manufacturer);
            StringGrid->setCell(3, row, game.romName);
            StringGrid->setCell(4, row, game.cloneOf);
            StringGrid->setCell(kStateColumn, row, kNotChecked);
            gameIndices_.push_back(j);
            // The grid keeps this address, so elements of gameIndices_ must not move while more
            // are appended.
            StringGrid->setObject(0, row, &gameIndices_.back());
        }
        StringGrid->resort();
    });
    sizeColumns();
}

void TFormVPinMame::ButtonAuditAllClick() {
    reportControllerFailures([this] {
        ProgressScope scope(progress_, StringGrid->rowCount() - 1, tc::tr(msg::RScheckingAllROMs));
        for (int row = 1; row < StringGrid->rowCount(); ++row) {
            progress_.stepProgress();
            const int index = gameIndexOfRow(row);
            if (index < 0) continue;
            StringGrid->setCell(kStateColumn, row, controller_.auditRoms(index));
        }
    });
}

int TFormVPinMame::selectedGame() {
    const int row = StringGrid->selectedRow();
    if (row < 1) {
        prompts().error("No entry selected!");
        return -1;
    }
    // May be -1 without a message, when the selected row is the blank one; onSelectedGame then
    // does nothing.
    return gameIndexOfRow(row);
}

void TFormVPinMame::onSelectedGame(const std::function<void(int gameIndex)>& command) {
    const int index = selectedGame();
    if (index < 0) return;
    reportControllerFailures([&] {
        // Set before the command runs, because the controller's run() starts the game named there.
        controller_.setGameName(controller_.game(index).romName);
        command(index);
    });
}

void TFormVPinMame::menuItemCheckRomsClick() {
    onSelectedGame([this](int index) {
        const PinMameGame game = controller_.game(index);
        const std::string state = controller_.auditRoms(index);
        prompts().message(PromptKind::Information, "VPinMame",
                          displayText(game.description) + " (" + displayText(game.romName) + "): " + state,
                          PromptButtons::Ok);
    });
    bringToFront();
}

void TFormVPinMame::menuItemShowOptionsClick() {
    onSelectedGame(
        [this](int index) { showPinMameOptions(controller_, controller_.game(index).description); });
    bringToFront();
}

void TFormVPinMame::menuItemStartClick() {
    onSelectedGame([this](int index) {
        // These settings apply to the next run, so they are made before run(). If run() throws,
        // startWatching is not reached and no emulation window opens.
        controller_.setStartSwitches();
        controller_.setSplashInfoLine(tc::tr(msg::RStoReturn));
        controller_.run();
        // The game's display takes the front; the browser comes back when it ends.
        FormEmulation->startWatching(controller_.game(index).description);
    });
}

void TFormVPinMame::ButtonCloseClick() {
    // The next show fills the grid anew, so the row pointers and indices are dropped on closing.
    releaseRows();
    close();
}

void TFormVPinMame::bringToFront() {
    // The emulation may end while the browser is closed; it then stays closed.
    if (!isVisible()) return;
    raise();
    activateWindow();
}

}  // namespace tc
