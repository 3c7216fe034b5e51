/*
 * Shows the progress of long work that runs on the window's own thread, so the window must paint
 * itself between steps. startProgress() sets the range and the caption, stepProgress() counts and
 * repaints at intervals, and closeProgress() hides the window for later use. The window title
 * doubles as a switch: while it is empty, the label counts the tables to go.
 */
#include "matching/gui/forminitialisation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "core/language.h"
#include "core/messages.h"
#include "core/version.h"
#include "platform/gui/logo.h"
#include "platform/gui/qtext.h"

namespace tc {

namespace {}  // namespace

TFormInitialisation::TFormInitialisation(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    auto monotonic = std::make_shared<QElapsedTimer>();
    monotonic->start();
    // The lambda shares ownership of the timer, which therefore lives as long as clock_ holds the
    // lambda.
    clock_ = [monotonic] { return monotonic->elapsed(); };
    setObjectName("FormInitialisation");
    setWindowTitle("Initialising, please wait");
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    Image = new QLabel(this);
    Image->setObjectName("Image");
    Image->setPixmap(tablecrateLogo(320, 160));
    Image->setAlignment(Qt::AlignCenter);
    LabelVersion = new QLabel(kVersionText, this);
    LabelVersion->setObjectName("LabelVersion");
    LabelVersion->setAlignment(Qt::AlignRight);
    LabelMessage = new QLabel(this);
    LabelMessage->setObjectName("LabelMessage");
    LabelMessage->setMinimumWidth(320);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setTextVisible(false);
    layout->addWidget(Image);
    layout->addWidget(LabelVersion);
    layout->addWidget(LabelMessage);
    layout->addWidget(ProgressBar);
    setStyleSheet("QWidget#FormInitialisation { border: 1px solid palette(dark); }");
}

void TFormInitialisation::showEvent(QShowEvent* event) {
    LabelVersion->setText(kVersionText);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The size must be settled before centring. In an area of 1920 x 1080 at the origin, a
        // window of 344 x 240 moves to (959 - 171, 539 - 119) = (788, 420).
        adjustSize();
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    QWidget::showEvent(event);
}

void TFormInitialisation::startProgress(int total, const std::string& message) {
    // A negative total becomes 0, and Qt shows a bar with the range 0 to 0 as a busy indicator.
    maximum_ = total > 0 ? total : 0;
    position_ = 0;
    ProgressBar->setRange(0, maximum_);
    ProgressBar->setValue(0);
    setWindowTitle(qStringFromStored(message));
    LabelMessage->setText(qStringFromStored(message.empty() ? tc::tr(msg::RSmatchingTables) : message));
    show();
    raise();
    repaintNow();
}

void TFormInitialisation::stepProgress() {
    // Steps beyond the announced total are not counted, so the number to go cannot fall below
    // zero.
    if (position_ < maximum_) ++position_;
    // Thousands of steps come in quick succession: set the bar and the label and paint
    // often enough to look alive, but not at every step.
    if (clock_() - lastRepaint_ >= kRepaintIntervalMs || position_ == maximum_) {
        showPosition();
        repaintNow();
    }
}

void TFormInitialisation::showPosition() {
    ProgressBar->setValue(position_);
    // A message given to startProgress() is also the title and stays in the label. Without one,
    // 120 steps out of 500 show 380 to go.
    if (windowTitle().isEmpty())
        LabelMessage->setText(qStringFromStored(
            formatText(tc::tr(msg::RStablesToGo), {std::to_string(maximum_ - position_)}) + "  "));
}

void TFormInitialisation::closeProgress() { hide(); }

void TFormInitialisation::repaintNow() {
    if (isVisible()) repaint();
    // User input waits, so no click is handled in the middle of the work, but timers and queued
    // calls can run here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Taken after painting, so a slow repaint does not use up the interval before the next one.
    lastRepaint_ = clock_();
}

}  // namespace tc
