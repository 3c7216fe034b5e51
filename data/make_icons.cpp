// Draws the program's icon at the usual sizes as PNG files, the same picture as
// tablecrate.svg: a crate of pinball tables with a silver ball; and the icons of the two
// table file types, the same pictures as application-x-*-pinball-table.svg: a page with a
// playfield, blue at its foot for Visual Pinball, orange for Future Pinball.
//   make_icons <output directory>   writes <size>x<size>/apps/tablecrate.png and
//                                   <size>x<size>/mimetypes/application-x-*-pinball-table.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <cstdlib>

namespace {

// Layers are painted back to front in the coordinates of a 256x256 canvas, so the order of the
// drawing calls decides what covers what.
QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; without the fill, whatever the shapes leave
    // uncovered would show garbage instead of transparency.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 256-unit drawing to the real size: at 16 pixels the factor is 0.0625 and the 6-unit
    // outline becomes 0.375 pixels wide. The divisor must stay a floating point number, since
    // integer division would give 0 for the sizes below 256.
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
    // The gradient's centre lies 8 units up and left of the ball's centre (128, 104), which puts
    // the highlight off centre. Parts of the ball beyond its radius of 30 keep the last colour.
    QRadialGradient ball(QPointF(120, 96), 30);
    ball.setColorAt(0, Qt::white);
    ball.setColorAt(0.5, QColor("#b9c2cc"));
    ball.setColorAt(1, QColor("#5d6670"));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(QPointF(128, 104), 22, 22);
    // The crate comes last because it starts at y 140 while the playfield reaches down to 184: it
    // covers the playfield's foot, so the table seems to stand in it.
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

// A table file of one simulator: the page, its band and the playfield.
QImage drawTableFileIcon(int size, const QColor& band) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    // The page outline runs clockwise and cuts off the top right corner between (172, 12) and
    // (216, 56); the fold drawn later fills that cut with the same points.
    QPainterPath page;
    page.moveTo(48, 12);
    page.lineTo(172, 12);
    page.lineTo(216, 56);
    page.lineTo(216, 244);
    page.lineTo(48, 244);
    page.closeSubpath();
    p.fillPath(page, QColor("#fafafa"));
    // The band spans the page's exact width, 48 to 216, and ends at its foot, 204 + 40 = 244. It
    // is filled before the outline is stroked, so that the outline stays whole on top of it.
    p.fillRect(QRectF(48, 204, 168, 40), band);
    QPen outline(QColor("#777a74"), 6);
    outline.setJoinStyle(Qt::RoundJoin);
    p.strokePath(page, outline);
    // The path stays open: the brush still fills the whole triangle, while the pen draws just the
    // two inner edges. The slanted edge already has its line from the page outline.
    QPainterPath corner;
    corner.moveTo(172, 12);
    corner.lineTo(172, 56);
    corner.lineTo(216, 56);
    p.setPen(outline);
    p.setBrush(QColor("#dcdcdc"));
    p.drawPath(corner);
    QLinearGradient field(0, 56, 0, 188);
    field.setColorAt(0, QColor("#2f9a55"));
    field.setColorAt(1, QColor("#145a2e"));
    p.setPen(QPen(QColor("#0c3b1e"), 4));
    p.setBrush(field);
    p.drawRoundedRect(QRectF(76, 56, 112, 132), 10, 10);
    p.setPen(QPen(QColor("#f2f2f2"), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(98, 166), QPointF(122, 178));
    p.drawLine(QPointF(166, 166), QPointF(142, 178));
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor("#e04848"));
    p.drawEllipse(QPointF(106, 88), 11, 11);
    p.setBrush(QColor("#e0b848"));
    p.drawEllipse(QPointF(158, 88), 11, 11);
    QRadialGradient ball(QPointF(127, 121), 20);
    ball.setColorAt(0, Qt::white);
    ball.setColorAt(0.5, QColor("#b9c2cc"));
    ball.setColorAt(1, QColor("#5d6670"));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(QPointF(132, 126), 14, 14);
    return image;
}

// The directory is made first, with missing parents; if that fails, the image is not written at
// all. Either failure gives the same message and false.
bool save(const QImage& image, const QString& dir, const QString& name) {
    if (QDir().mkpath(dir) && image.save(dir + QLatin1Char('/') + name, "PNG")) return true;
    std::fprintf(stderr, "make_icons: cannot write %s/%s\n", qPrintable(dir), qPrintable(name));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 stands for a wrong call, 1 for a file that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output directory>\n");
        return 2;
    }
    // Must come before the QGuiApplication, whose constructor picks the platform; a platform
    // already set in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %2 marks take the size: "icons" and 48 give "icons/48x48/", to which the
        // subdirectory is appended.
        const QString sizeDir = QStringLiteral("%1/%2x%2/").arg(out).arg(size);
        // The first failed write ends the program; files written before it stay on disk.
        if (!save(drawIcon(size), sizeDir + QStringLiteral("apps"), QStringLiteral("tablecrate.png")) ||
            !save(drawTableFileIcon(size, QColor("#3465a4")), sizeDir + QStringLiteral("mimetypes"),
                  QStringLiteral("application-x-visual-pinball-table.png")) ||
            !save(drawTableFileIcon(size, QColor("#ce5c00")), sizeDir + QStringLiteral("mimetypes"),
                  QStringLiteral("application-x-future-pinball-table.png")))
            return 1;
    }
    // Reached after all 24 files are written, three for each of the eight sizes.
    return 0;
}
