// The emulation window: the running game's dot-matrix display as the library delivers it,
// the splash line below it, and "Stop Emulation" on the right mouse button, which stops
// the game and hands control back to the ROM browser.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "vpinmame/controller.h"

class QAction;
class QLabel;
class QMenu;

namespace tc {

// Paints a display picture scaled to the widget, dots kept square, on black.
class DotMatrixView : public QWidget {
    Q_OBJECT
public:
    explicit DotMatrixView(QWidget* parent = nullptr);
    void showFrame(const DisplayFrame& frame);
    const QImage& picture() const { return picture_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

class TFormEmulation : public QWidget {
    Q_OBJECT
public:
    TFormEmulation(TController& controller, QWidget* parent = nullptr);

    // Shows the window for the game the controller has just started.
    void startWatching(const std::string& title);

    DotMatrixView* Display = nullptr;

    // How often the display is looked at while a game runs.
    static constexpr int kDisplayIntervalMs = 30;

signals:
    // The emulation ended (stopped by the user or by itself); the window is hidden.
    void emulationEnded();

public slots:
    void menuItemStopEmulationClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keys typed in the window go to the running game.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void DisplayTimerTimer();
    void finish();

    TController& controller_;
    std::uint64_t shownSerial_ = 0;

    // Controls; the language files and the tests find them by their object names.
    QLabel* LabelSplash = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* menuItemStopEmulation = nullptr;
    QTimer* DisplayTimer = nullptr;
};

}  // namespace tc
