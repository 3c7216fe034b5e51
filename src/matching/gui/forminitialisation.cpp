#include "matching/gui/forminitialisation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QRadialGradient>
#include <QScreen>
#include <QVBoxLayout>

#include "core/appstate.h"
#include "core/language.h"
#include "core/messages.h"
#include "platform/gui/qtext.h"

namespace tc {

namespace {

const char* kVersionText = "V3.02";

void drawFlipper(QPainter& painter, QPointF pivot, double length, double angleDegrees) {
    painter.save();
    painter.translate(pivot);
    painter.rotate(angleDegrees);
    QPainterPath path;
    path.addRoundedRect(QRectF(-length * 0.08, -length * 0.09, length, length * 0.18), length * 0.09, length * 0.09);
    painter.fillPath(path, QColor(235, 235, 240));
    painter.setPen(QPen(QColor(200, 30, 30), 2));
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

QPixmap tablecrateLogo(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height);
    background.setColorAt(0, QColor(20, 30, 80));
    background.setColorAt(1, QColor(5, 5, 25));
    painter.fillRect(pixmap.rect(), background);

    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(height / 5);
    painter.setFont(font);
    painter.setPen(QColor(255, 210, 60));
    painter.drawText(QRectF(0, height * 0.06, width, height * 0.3), Qt::AlignCenter, "Tablecrate");

    const double ballRadius = height * 0.1;
    const QPointF ball(width * 0.5, height * 0.52);
    QRadialGradient shine(ball - QPointF(ballRadius / 3, ballRadius / 3), ballRadius * 1.4);
    shine.setColorAt(0, Qt::white);
    shine.setColorAt(0.4, QColor(190, 190, 200));
    shine.setColorAt(1, QColor(70, 70, 80));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawEllipse(ball, ballRadius, ballRadius);

    const double flipper = width * 0.22;
    drawFlipper(painter, QPointF(width * 0.26, height * 0.8), flipper, 20);
    drawFlipper(painter, QPointF(width * 0.74, height * 0.8), flipper, 160);
    painter.end();
    return pixmap;
}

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
