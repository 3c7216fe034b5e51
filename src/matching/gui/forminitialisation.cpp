#include "matching/gui/forminitialisation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "core/appstate.h"
#include "core/language.h"
#include "core/messages.h"
#include "platform/gui/logo.h"
#include "platform/gui/qtext.h"

namespace tc {

namespace {

const char* kVersionText = "V3.02";

}  // namespace

TFormInitialisation::TFormInitialisation(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), state_(state) {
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
        adjustSize();
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    QWidget::showEvent(event);
}

void TFormInitialisation::startProgress(int total, const std::string& message) {
    ProgressBar->setRange(0, total > 0 ? total : 0);
    ProgressBar->setValue(0);
    setWindowTitle(qs(message));
    LabelMessage->setText(qs(message.empty() ? tc::tr(msg::RSmatchingTables) : message));
    show();
    raise();
    repaintNow();
}

void TFormInitialisation::stepProgress() {
    const int position = ProgressBar->value() + 1;
    if (position <= ProgressBar->maximum()) ProgressBar->setValue(position);
    if (windowTitle().isEmpty()) {
        const int toGo = ProgressBar->maximum() - ProgressBar->value();
        LabelMessage->setText(qs(formatText(tc::tr(msg::RStablesToGo), {std::to_string(toGo)}) + "  "));
    }
    // Thousands of steps come in quick succession: paint often enough to look alive, but
    // not at every step.
    if (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= kRepaintIntervalMs ||
        ProgressBar->value() == ProgressBar->maximum())
        repaintNow();
}

void TFormInitialisation::closeProgress() { hide(); }

void TFormInitialisation::repaintNow() {
    if (isVisible()) repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceRepaint_.start();
}

}  // namespace tc
