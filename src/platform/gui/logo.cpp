/*
 * Paints the logo from shapes scaled to the requested size, so no picture file is needed:
 * background first, then name, ball and flippers, each over what is already there.
 */
#include "platform/gui/logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tc {

namespace {

// The pivot lies inside the thick end, not at its edge: a length of 100 gives a bar from -8 to 92
// along its axis, 18 thick with corners of radius 9.
void drawFlipper(QPainter& painter, QPointF pivot, double length, double angleDegrees) {
    painter.save();
    painter.translate(pivot);
    painter.rotate(angleDegrees);
    QPainterPath path;
    path.addRoundedRect(QRectF(-length * 0.08, -length * 0.09, length, length * 0.18), length * 0.09,
                        length * 0.09);
    painter.fillPath(path, QColor(235, 235, 240));
    painter.setPen(QPen(QColor(200, 30, 30), 2));
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

QImage tablecrateLogoImage(int width, int height) {
    QImage pixmap(width, height, QImage::Format_RGB32);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height);
    background.setColorAt(0, QColor(20, 30, 80));
    background.setColorAt(1, QColor(5, 5, 25));
    // A new QImage holds undefined pixels, so this fill has to cover all of it.
    painter.fillRect(pixmap.rect(), background);

    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(height / 5);
    painter.setFont(font);
    painter.setPen(QColor(255, 210, 60));
    painter.drawText(QRectF(0, height * 0.06, width, height * 0.3), Qt::AlignCenter, "Tablecrate");

    const double ballRadius = height * 0.1;
    const QPointF ball(width * 0.5, height * 0.52);
    // The highlight sits up and to the left of the ball's centre.
    QRadialGradient shine(ball - QPointF(ballRadius / 3, ballRadius / 3), ballRadius * 1.4);
    shine.setColorAt(0, Qt::white);
    shine.setColorAt(0.4, QColor(190, 190, 200));
    shine.setColorAt(1, QColor(70, 70, 80));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawEllipse(ball, ballRadius, ballRadius);

    const double flipper = width * 0.22;
    // Angles turn clockwise, so 20 and 160 degrees mirror each other with both tips pointing down
    // and inward. At width 400 the pivots are at 104 and 296.
    drawFlipper(painter, QPointF(width * 0.26, height * 0.8), flipper, 20);
    drawFlipper(painter, QPointF(width * 0.74, height * 0.8), flipper, 160);
    painter.end();
    return pixmap;
}

QPixmap tablecrateLogo(int width, int height) {
    return QPixmap::fromImage(tablecrateLogoImage(width, height));
}

}  // namespace tc
