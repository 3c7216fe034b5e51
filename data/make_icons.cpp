// Draws the program's icon at the usual sizes as PNG files, the same picture as
// tablecrate.svg: a crate of pinball tables with a silver ball.
//   make_icons <output directory>   writes <size>x<size>/apps/tablecrate.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cstdio>
#include <cstdlib>

namespace {

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient field(0, 16, 0, 184);
    field.setColorAt(0, QColor("#2f9a55"));
    field.setColorAt(1, QColor("#145a2e"));
    p.setPen(QPen(QColor("#0c3b1e"), 6));
    p.setBrush(field);
    p.drawRoundedRect(QRectF(40, 16, 176, 168), 14, 14);
    p.setPen(QPen(QColor("#f2f2f2"), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(72, 148), QPointF(112, 166));
    p.drawLine(QPointF(184, 148), QPointF(144, 166));
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(QColor("#e04848"));
    p.drawEllipse(QPointF(92, 64), 16, 16);
    p.setBrush(QColor("#e0b848"));
    p.drawEllipse(QPointF(164, 64), 16, 16);
    QRadialGradient ball(QPointF(120, 96), 30);
    ball.setColorAt(0, Qt::white);
    ball.setColorAt(0.5, QColor("#b9c2cc"));
    ball.setColorAt(1, QColor("#5d6670"));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(QPointF(128, 104), 22, 22);
    QLinearGradient wood(0, 140, 0, 240);
    wood.setColorAt(0, QColor("#c98a3e"));
    wood.setColorAt(1, QColor("#8a5422"));
    p.setPen(QPen(QColor("#5a3412"), 6));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(16, 140, 224, 100), 12, 12);
    p.setPen(QPen(QColor("#5a3412"), 5));
    p.drawLine(QPointF(24, 174), QPointF(232, 174));
    p.drawLine(QPointF(24, 206), QPointF(232, 206));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output directory>\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) || !drawIcon(size).save(dir + QStringLiteral("/tablecrate.png"), "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
