// The demo player: stands in for Visual Pinball in the demo collection.
//   demo-player -play <table file>
// shows the table's screenshot in a window titled "Visual Pinball Player" until Escape or
// closing it, then the editor window "Visual Pinball - [<table name>]", as the simulator
// does after play, which stays until it is closed (Tablecrate's close watch closes it).
// Started without a table it shows the editor window "Visual Pinball" alone.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "matching/crc.h"

namespace {

// The databases and the tc functions work with byte strings, Qt with QString. These two convert
// through Qt's file name encoding, so a name from a database line can be used as a path and the
// other way round.
std::string bytesOf(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString pathOf(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// Tests just that a regular file exists; whether it can be decoded shows when main loads it.
bool isPicture(const QString& path) { return QFileInfo(path).isFile(); }

// The screenshot of a table: a picture of the same name beside it, else the screenshot
// the database names for the table (by its CRC or a search name in its file name).
QString findScreenshot(const QString& tablePath, const QString& programDir) {
    QFileInfo table(tablePath);
    // The order is the preference. completeBaseName drops only the last suffix, so "Star_v1.2.vpx"
    // looks for "Star_v1.2.jpg".
    for (const char* extension : {".jpg", ".JPG", ".jpeg", ".png"}) {
        QString beside = table.absolutePath() + "/" + table.completeBaseName() + extension;
        if (isPicture(beside)) return beside;
    }
    // Stays empty when the table cannot be read. An empty CRC matches no line, because lines
    // without a search name are skipped below, so the search by name still works.
    std::string crc;
    try {
        crc = tc::fileCrcText(bytesOf(tablePath));
    } catch (const std::exception&) {
    }
    const std::string fileName = bytesOf(table.fileName());
    const bool fp = table.suffix().toLower() == "fpt";
    std::string picture;
    std::size_t longest = 0;
    // The userdat database is read first, which matters for ties: a later search name must be
    // longer to replace an earlier one.
    for (const char* database : fp ? std::vector<const char*>{"Tablecrate.FPuserdat", "Tablecrate.FPdat"}
                                   : std::vector<const char*>{"Tablecrate.userdat", "Tablecrate.dat"}) {
        std::vector<std::string> lines;
        if (!tc::readLines(bytesOf(programDir + database), lines)) continue;
        for (const std::string& line : lines) {
            const std::string searchname = tc::getField(line, 3, '\\');
            const std::string pictures = tc::getField(line, 8, '\\');
            // Field 8 can hold several pictures separated by "/"; the first one is used. An empty
            // entry, "?" or "-" counts as no picture.
            const std::string screenshot = tc::getField(pictures, 1, '/');
            if (searchname.empty() || screenshot.empty() || screenshot == "?" || screenshot == "-") continue;
            // A CRC match ends the search at once, even if a search name has already matched in an
            // earlier line or database.
            if (searchname == crc)
                return programDir + (fp ? "FPScreenshots/" : "Screenshots/") + pathOf(screenshot);
            // The longest search name found wins as the most specific: for "Star_Attack_v1.vpx",
            // "Star_Attack" (11) beats "Star" (4). Names starting with "$" are left out here and
            // can match only as a CRC above.
            if (searchname[0] != '$' && searchname.size() > longest &&
                tc::containsText(searchname, fileName)) {
                longest = searchname.size();
                picture = screenshot;
            }
        }
    }
    // A picture found by name is looked for in the program's screenshot folder first, then beside
    // the table.
    if (!picture.empty()) {
        QString inProgram = programDir + (fp ? "FPScreenshots/" : "Screenshots/") + pathOf(picture);
        if (isPicture(inProgram)) return inProgram;
        QString beside = table.absolutePath() + "/" + pathOf(picture);
        if (isPicture(beside)) return beside;
    }
    // The empty path makes main's pixmap null, which leads to the placeholder.
    return {};
}

QPixmap placeholder(const QString& name) {
    QPixmap pixmap(800, 600);
    pixmap.fill(QColor(10, 20, 60));
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    // painter.font() returned a copy, so the changes take effect only once it is set again.
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWordWrap, name + "\n\n(no screenshot)");
    return pixmap;
}

// The play window: the table's screenshot until Escape or closing.
class PlayerWindow : public QLabel {
public:
    PlayerWindow(const QPixmap& picture, std::function<void()> finished)
        : picture_(picture), finished_(std::move(finished)) {
        setWindowTitle("Visual Pinball Player");
        setAlignment(Qt::AlignCenter);
        setStyleSheet("background: black;");
        setMinimumSize(320, 240);
        // The bound applies to width and height separately: a 1920x1080 picture opens a 1280x960
        // window, in which it is shown at 1280x720 between black bars.
        resize(picture.isNull() ? QSize(800, 600) : picture.size().boundedTo(QSize(1280, 960)));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // Scales from the unscaled original each time, so repeated resizing does not add up
        // losses. The resize event that comes with showing the window also sets the first pixmap.
        setPixmap(picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QLabel::resizeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QLabel::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (finished_) {
            // The callback is moved out and the member cleared before the call, so a second close
            // event cannot open another editor window. The explicit nullptr is needed because a
            // moved-from std::function has an unspecified state.
            auto finished = std::move(finished_);
            finished_ = nullptr;
            finished();
        }
    }

private:
    QPixmap picture_;
    std::function<void()> finished_;
};

// Returns a hidden window without a parent: the caller shows it, and closing it deletes it. main
// relies on that deletion to end the program.
QWidget* editorWindow(const QString& title, const QString& tablePath) {
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    auto* text = new QLabel(window);
    text->setWordWrap(true);
    text->setText(
        tablePath.isEmpty()
            ? QString("Demo player: this window stands in for the Visual Pinball editor.")
            : QString("Demo player: this window stands in for the Visual Pinball editor after play.\n\n"
                      "Table: %1\n\nTablecrate closes it when \"Close pinball program when exiting a "
                      "table\" is checked in its configuration.")
                  .arg(tablePath));
    layout->addWidget(text);
    window->resize(520, 240);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("Visual Pinball");
    app.setQuitOnLastWindowClosed(true);

    QString tablePath;
    const QStringList arguments = app.arguments();
    // The bound leaves out the last argument, so a "-play" with nothing after it is ignored. If
    // the option is repeated, the last path wins.
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i].compare("-play", Qt::CaseInsensitive) != 0) continue;
        tablePath = arguments[i + 1];
        // The Windows form of the parameter puts a "-" before the path.
        if (tablePath.startsWith('-') && !QFileInfo::exists(tablePath)) tablePath = tablePath.mid(1);
        // Comes after the dash is removed, so that a path given as -"/t/Star.vpx" loses both. The
        // length test keeps a single quote mark from counting as both the opening and the closing
        // one.
        if (tablePath.size() > 1 && tablePath.startsWith('"') && tablePath.endsWith('"'))
            tablePath = tablePath.mid(1, tablePath.size() - 2);
    }

    if (tablePath.isEmpty()) {
        editorWindow("Visual Pinball", QString())->show();
        return app.exec();
    }

    const QString programDir = QCoreApplication::applicationDirPath() + "/";
    const QString baseName = QFileInfo(tablePath).completeBaseName();
    const QString screenshot = findScreenshot(tablePath, programDir);
    QPixmap picture(screenshot);
    // Null covers an empty path, a missing file and a picture Qt cannot decode.
    if (picture.isNull()) picture = placeholder(baseName);

    // From here the program must outlive its first window. The end comes from the editor window
    // instead: closing deletes it, and its destroyed signal calls quit.
    app.setQuitOnLastWindowClosed(false);
    // The lambda captures main's locals by reference; they stay valid because it runs inside
    // app.exec(), before main returns.
    auto* player = new PlayerWindow(picture, [&] {
        QWidget* editor = editorWindow("Visual Pinball - [" + baseName + "]", tablePath);
        QObject::connect(editor, &QObject::destroyed, &app, &QCoreApplication::quit);
        editor->show();
    });
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    player->activateWindow();
    return app.exec();
}
