/*
 * Shows the picture of a running game and passes keys to it. startWatching clears what the last
 * game left and starts a timer; each tick asks the controller for its latest frame, hands a new
 * one to DotMatrixView, and notices when the game is no longer running. DotMatrixView turns the
 * frame's dots into an image once and only scales it when painting. Stopping from the menu,
 * closing the window during a game and a game ending by itself all stop the timer and emit
 * emulationEnded.
 */
#include "vpinmame/gui/formemulation.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "core/text.h"
#include "platform/gui/mnemonics.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"
#include "vpinmame/gui/pinmamekeys.h"

namespace tc {

namespace {

// The colour of a lit dot: the orange of a plasma display.
constexpr int kDotRed = 255;
constexpr int kDotGreen = 88;
constexpr int kDotBlue = 32;
constexpr int kDotPixels = 4;  // the window's first size: pixels per dot

}  // namespace

DotMatrixView::DotMatrixView(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself; that
    // is why it fills it with black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(128, 32);
}

QSize DotMatrixView::sizeHint() const {
    return picture_.isNull() ? QSize(128 * kDotPixels, 32 * kDotPixels) : picture_.size() * kDotPixels;
}

void DotMatrixView::showFrame(const DisplayFrame& frame) {
    // A frame without a size, such as the default one from startWatching, blanks the display.
    if (frame.width <= 0 || frame.height <= 0) {
        picture_ = QImage();
        update();
        return;
    }
    const std::size_t dotCount =
        static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    // Too few bytes for the stated size: the previous picture stays, and the loops below do not
    // read past the end of dots.
    if (frame.dots.size() < dotCount * (frame.rgb ? 3 : 1)) return;
    QImage picture(frame.width, frame.height, QImage::Format_RGB32);
    for (int y = 0; y < frame.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < frame.width; ++x) {
            const std::size_t dot = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + x;
            if (frame.rgb) {
                line[x] = qRgb(frame.dots[dot * 3], frame.dots[dot * 3 + 1], frame.dots[dot * 3 + 2]);
            } else {
                const int level = frame.dots[dot];
                // The brightness scales all three parts alike, so the hue stays the same: level
                // 128 gives 128, 44, 16.
                line[x] = qRgb(kDotRed * level / 255, kDotGreen * level / 255, kDotBlue * level / 255);
            }
        }
    }
    picture_ = picture;
    update();
}

void DotMatrixView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull()) return;
    // A 128 x 32 picture in a 600 x 200 widget becomes 600 x 150, with 25 black pixels above and
    // below.
    QSize target = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    QRect area(QPoint(0, 0), target);
    area.moveCenter(rect().center());
    painter.drawImage(area, picture_);
}

TFormEmulation::TFormEmulation(TController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(controller) {
    setObjectName(QStringLiteral("FormEmulation"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Display = new DotMatrixView(this);
    Display->setObjectName(QStringLiteral("Display"));
    Display->setContextMenuPolicy(Qt::CustomContextMenu);
    LabelSplash = new QLabel(this);
    LabelSplash->setObjectName(QStringLiteral("LabelSplash"));
    LabelSplash->setWordWrap(true);
    layout->addWidget(Display, 1);
    layout->addWidget(LabelSplash);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    menuItemStopEmulation = PopupMenu->addAction(QStringLiteral("Stop Emulation"));
    menuItemStopEmulation->setObjectName(QStringLiteral("menuItemStopEmulation"));
    connect(menuItemStopEmulation, &QAction::triggered, this, &TFormEmulation::menuItemStopEmulationClick);
    keepMnemonics(PopupMenu);
    connect(Display, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { PopupMenu->popup(Display->mapToGlobal(position)); });

    DisplayTimer = new QTimer(this);
    DisplayTimer->setObjectName(QStringLiteral("DisplayTimer"));
    DisplayTimer->setInterval(kDisplayIntervalMs);
    connect(DisplayTimer, &QTimer::timeout, this, &TFormEmulation::DisplayTimerTimer);
    resize(128 * kDotPixels + 8, 32 * kDotPixels + 48);
    setFocusPolicy(Qt::StrongFocus);
}

void TFormEmulation::startWatching(const std::string& title) {
    setWindowTitle(qStringFromStored(title));
    LabelSplash->setText(qStringFromUtf8(controller_.splashInfoLine()));
    // Serial 0 stands for no picture yet, so the game's first frame counts as new and a start
    // without any picture can be recognised later.
    shownSerial_ = 0;
    Display->showFrame(DisplayFrame{});
    DisplayTimer->start();
    show();
    raise();
    activateWindow();
    setFocus();
}

void TFormEmulation::DisplayTimerTimer() {
    // Taken before running() is asked, so a picture delivered just before the end still counts.
    const DisplayFrame frame = controller_.displayFrame();
    if (frame.serial != shownSerial_) {
        shownSerial_ = frame.serial;
        Display->showFrame(frame);
    }
    // A game that could not be started ends by itself: say why.
    if (!controller_.running()) {
        // Hides the window and lets the browser come forward before the error box opens.
        finish();
        if (shownSerial_ == 0) {
            const std::string reason = controller_.emulationError();
            prompts().error("VPinMame could not run " + windowTitle().toStdString() + "." +
                            (reason.empty() ? std::string() : "\n" + displayText(reason)));
        }
    }
}

void TFormEmulation::menuItemStopEmulationClick() {
    controller_.stop();
    finish();
}

void TFormEmulation::finish() {
    DisplayTimer->stop();
    hide();
    emit emulationEnded();
}

void TFormEmulation::keyPressEvent(QKeyEvent* event) {
    const int code = pinmameKeyCode(*event);
    if (code < 0) return QWidget::keyPressEvent(event);
    // Auto-repeat is swallowed, so the game sees one press and one release for a key held down.
    if (!event->isAutoRepeat()) controller_.setKeyDown(code, true);
}

void TFormEmulation::keyReleaseEvent(QKeyEvent* event) {
    const int code = pinmameKeyCode(*event);
    if (code < 0) return QWidget::keyReleaseEvent(event);
    if (!event->isAutoRepeat()) controller_.setKeyDown(code, false);
}

void TFormEmulation::closeEvent(QCloseEvent* event) {
    // The timer runs only while a game is watched, so closing after finish() does not signal the
    // end again.
    if (DisplayTimer->isActive()) {
        controller_.stop();
        DisplayTimer->stop();
        emit emulationEnded();
    }
    QWidget::closeEvent(event);
}

}  // namespace tc
