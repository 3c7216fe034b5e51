// A picture control: shows a JPEG (or any picture Qt reads) scaled to the control with its
// aspect ratio kept, and reports clicks. Empty until a file is loaded.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>

namespace tc {

class TJPEGImage : public QWidget {
    Q_OBJECT
public:
    explicit TJPEGImage(QWidget* parent = nullptr);

    // Throws FileError naming the file when it cannot be read or decoded; the picture then
    // keeps what it showed.
    void loadFromFile(const std::string& path);
    // Releases the picture, so that the control counts as empty.
    void clear();
    bool isEmpty() const { return image_.isNull(); }
    const QImage& image() const { return image_; }
    // The file loaded last; empty when the control is empty.
    const std::string& fileName() const { return fileName_; }

    QSize sizeHint() const override { return QSize(200, 150); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
    QPixmap scaled_;
    std::string fileName_;
};

}  // namespace tc
