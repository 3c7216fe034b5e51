// Table files with names beyond ASCII, as collections copied from Windows hold them (UTF-8
// and Windows-1252 bytes), and names with characters a shell would act on: found,
// identified, cached, shown readable in every display type, given rules and a screenshot,
// edited, and launched with their exact bytes.
#include <QAbstractItemView>
#include <QBuffer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>
#include <filesystem>
#include <set>

#include "display/gui/jpegimage.h"
#include "display/gui/maindisplay.h"
#include "display/settings.h"
#include "gui/helpers/children.h"
#include "gui/helpers/collection.h"
#include "gui/helpers/guitest.h"
#include "gui/helpers/previewcontrols.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "mainwindow/tablelauncher.h"
#include "matching/matches.h"
#include "support/scriptedprompts.h"

using tc::test::child;
using tc::test::previewControl;

using namespace tc;

namespace {

// Directory and file names as bytes: "\xE9" is "é" in Windows-1252, "\xC3\xA9" in UTF-8.
const std::string kDirectory = "tables \xE9/";
// In UTF-8 the byte E9 needs continuation bytes, which a space is not, so this name has to be
// taken as Windows-1252. A hex escape runs on over every hex digit, so the character after it must
// not be one.
const std::string kCp1252Name = "Th\xE9 Pinball.vpt";                      // by search name
const std::string kUtf8Name = "Pinball Magic \xE2\x80\x93 Special.vpx";    // by CRC
// The database has this table as "café racer" in lower case, so the match has to get past the
// letter case and the bracketed maker and year.
const std::string kUtf8SearchName = "Caf\xC3\xA9 Racer (Bally 1975).VPX";  // by search name
// A shell would run the command in the first name, a program could take the second for an option,
// and a backslash could pass for a Windows separator. The launch test relies on each extension
// being four characters long.
const std::vector<std::string> kHostileNames = {"it's \"quoted\" $(touch pwned).vpx", "-dash first.vpx",
                                                "back\\slash.vpx"};

std::string jpeg() {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

// Works on the collection that the base class has set up: it replaces the database, takes tables
// out and adds six with names of its own, which are the six rows the compact list is expected to
// show.
struct ForeignCollection : test::Collection {
    ForeignCollection() {
        // Backslashes separate the fields of a record; the third is the search name or, after a $,
        // the CRC. The first record is in Windows-1252 and the other two are in UTF-8, so no
        // single decoding fits the whole file.
        dir.write(
            "Tablecrate.dat",
            "Th\xE9 Pinball\\1\\th\xE9 "
            "pinball\\Ren\xE9\\1990\\Maker\\Historic\\Th\xE9.jpg\\th\xE9rules\\y\r\n"
            "Pinball Magic \xE2\x80\x93 Special\\2\\$CBF43926\\Zo\xC3\xAB\\2001\\-\\Original\\?\\?\\y\r\n"
            "Caf\xC3\xA9 Racer\\1\\caf\xC3\xA9 racer\\Jo\\1975\\Bally\\Historic\\?\\?\\y\r\n");
        dir.write("Tablecrate.FPdat", "");
        for (const char* name : {"Big Game.vpt", "BigGame11.vpt", "Old Timer.vpt", "Fantasy.vpt",
                                 "Mystery.vpt", "Space Race.fpt", "bgrules.txt"})
            std::filesystem::remove(dir / (std::string("tables/") + name));
        dir.write(kDirectory + kCp1252Name, "cp1252 table");
        // The nine digits are the standard check input of CRC-32, whose result CBF43926 is the one
        // in the second record. Any change to this content breaks the identification.
        dir.write(kDirectory + kUtf8Name, "123456789");
        dir.write(kDirectory + kUtf8SearchName, "utf-8 table");
        for (const std::string& name : kHostileNames) dir.write(kDirectory + name, "table " + name);
        dir.write(kDirectory + "th\xE9rules.txt", "Rules of Th\xE9 Pinball");
        dir.write("Screenshots/Th\xE9.jpg", jpeg());
    }
    // Ends in the slash of kDirectory, so callers append a file name directly.
    std::string tableDir() const { return dir / kDirectory; }
};

// Every text an item view of the main window or its separate windows shows.
QStringList shownTexts(QWidget* root) {
    QStringList texts;
    // A std::function, since the lambda has to call itself. It descends from column 0 only, where
    // Qt models keep children by convention; a flat list has no rows below its items, which ends
    // the recursion.
    std::function<void(QAbstractItemModel*, const QModelIndex&)> walk = [&](QAbstractItemModel* model,
                                                                            const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row)
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                texts << index.data().toString();
                if (column == 0) walk(model, index);
            }
    };
    QList<QWidget*> windows = {root};
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != root && top->isVisible()) windows << top;
    for (QWidget* window : windows)
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
            if (view->model() && view->isVisible()) walk(view->model(), QModelIndex());
    return texts;
}

bool anyContains(const QStringList& texts, const QString& part) {
    for (const QString& text : texts)
        if (text.contains(part)) return true;
    return false;
}

using test::waitForFile;

QListWidgetItem* itemNamed(QListWidget* list, const QString& text) {
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == text) return list->item(row);
    return nullptr;
}

}  // namespace

class TestForeignNames : public QObject {
    Q_OBJECT

private slots:
    void compactListFindsShowsAndPlaysThem();
    void everyDisplayTypeShowsThemReadable();
};

void TestForeignNames::compactListFindsShowsAndPlaysThem() {
    ForeignCollection collection;
    const std::string simulator = collection.standInSimulator("VPinballX_GL");
    collection.writeConfig("1", kCompactList, {collection.tableDir()}, simulator);
    ScriptedPrompts prompts;
    PromptsScope scope(prompts);
    Application app(collection.program(), {});
    app.FormShow();
    TFormMain& form = *app.formMain;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Found and identified: the names come from the database, readable whatever their bytes;
    // the unknown ones keep their file names. The CRC identifications follow in the
    // background.
    const auto sortedRows = [&form] {
        // Sorted here so that the list's own order doesn't matter. The sort goes by character
        // code: the dash first, then capitals, then small letters, so "Thé Pinball 1" stands
        // before "back\slash". The row of an identified table is its name and version.
        QStringList rows;
        for (int row = 0; row < child<QListWidget>(form, "ListBox")->count(); ++row)
            rows << child<QListWidget>(form, "ListBox")->item(row)->text();
        rows.sort();
        return rows;
    };
    QTRY_COMPARE_WITH_TIMEOUT(sortedRows(),
                              (QStringList{"-dash first", QString::fromUtf8("Caf\u00e9 Racer 1"),
                                           QString::fromUtf8("Pinball Magic \u2013 Special 2"),
                                           QString::fromUtf8("Th\u00e9 Pinball 1"), "back\\slash",
                                           "it's \"quoted\" $(touch pwned)"}),
                              30000);
    QVERIFY(prompts.shown.empty());

    // Cached under their byte names, so that the next start reads none of them.
    for (const std::string& name : {kCp1252Name, kUtf8Name, kUtf8SearchName})
        QVERIFY2(app.state.vpMatches->lookupMatch(collection.tableDir(), name), name.c_str());

    // Chosen with the mouse: its screenshot and rules, found by their byte names.
    QListWidgetItem* thePinball =
        itemNamed(child<QListWidget>(form, "ListBox"), QString::fromUtf8("Th\u00e9 Pinball 1"));
    QVERIFY(thePinball);
    // visualItemRect counts from the viewport, so the clicks must go to the viewport and not to
    // the list widget itself.
    const QPoint centre = child<QListWidget>(form, "ListBox")->visualItemRect(thePinball).center();
    QTest::mouseClick(child<QListWidget>(form, "ListBox")->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(child<QListWidget>(form, "ListBox")->currentItem(), thePinball);
    QCOMPARE(previewControl<TJPEGImage>(form, "JPEGImageScreenshot")->fileName(),
             collection.program() + "Screenshots/Th\xE9.jpg");
    QTest::mouseClick(child<QRadioButton>(form, "RadioButtonRules"), Qt::LeftButton);
    QVERIFY2(previewControl<QTextEdit>(form, "RichEditRules")
                 ->toPlainText()
                 .contains(QString::fromUtf8("Rules of Th\u00e9 Pinball")),
             qPrintable(previewControl<QTextEdit>(form, "RichEditRules")->toPlainText()));
    QVERIFY(form.windowTitle().contains(QString::fromUtf8("(Selected: Th\u00e9 Pinball.vpt)")));

    // Played with a double click: the simulator gets the file's exact bytes.
    QTest::mouseDClick(child<QListWidget>(form, "ListBox")->viewport(), Qt::LeftButton, {}, centre);
    const std::string cwd = std::filesystem::canonical(collection.tableDir()).string();
    QCOMPARE(waitForFile(simulator + ".record"),
             cwd + "\n-play\n" + collection.tableDir() + kCp1252Name + "\n");

    // Every name that a shell would act on is passed as it is, and nothing runs.
    for (const std::string& name : kHostileNames) {
        // The stand-in has ended before the next start (else that start would ask first).
        QTRY_VERIFY_WITH_TIMEOUT(!app.tableLauncher->anyRunning(), 30000);
        // Without this, waitForFile could return the record of the launch before.
        std::filesystem::remove(simulator + ".record");
        // Unknown tables are listed without their extension: "-dash first.vpx" has 15 bytes, and
        // the first 11 give "-dash first".
        const QString shown = QString::fromStdString(name.substr(0, name.size() - 4));
        QListWidgetItem* item = itemNamed(child<QListWidget>(form, "ListBox"), shown);
        QVERIFY2(item, name.c_str());
        child<QListWidget>(form, "ListBox")->setFocus();
        QTest::mouseClick(child<QListWidget>(form, "ListBox")->viewport(), Qt::LeftButton, {},
                          child<QListWidget>(form, "ListBox")->visualItemRect(item).center());
        QTest::keyClick(child<QListWidget>(form, "ListBox"), Qt::Key_Return);
        QCOMPARE(waitForFile(simulator + ".record"), cwd + "\n-play\n" + collection.tableDir() + name + "\n");
    }
    QVERIFY(!std::filesystem::exists(collection.tableDir() + "pwned"));
    QVERIFY(!std::filesystem::exists(cwd + "/pwned"));
    app.tableLauncher->closeWatch().stop();
}

void TestForeignNames::everyDisplayTypeShowsThemReadable() {
    // Each display type gets a new collection and application. Locals are destroyed in reverse
    // order, so the application goes before the prompts and the files it uses.
    for (int type = 0; type <= 8; ++type) {
        ForeignCollection collection;
        collection.writeConfig("1", type, {collection.tableDir()});
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        Application app(collection.program(), {});
        app.FormShow();
        app.formMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.formMain));
        // Read once, without a wait for the background identification. That is enough because the
        // names looked for are also part of the file names, so they show either way.
        const QStringList texts = shownTexts(app.formMain);
        for (const QString& name :
             {QString::fromUtf8("Th\u00e9 Pinball"), QString::fromUtf8("Pinball Magic \u2013 Special"),
              QString::fromUtf8("Caf\u00e9 Racer"), QStringLiteral("back\\slash")})
            QVERIFY2(anyContains(texts, name),
                     qPrintable(QString("type %1: %2 not in %3").arg(type).arg(name, texts.join(" | "))));
        // U+FFFD is what a decoder puts in place of bytes it can't read, such as this E9 taken as
        // UTF-8. An empty list would pass this check too, so it counts only after the names above
        // have been found.
        QVERIFY2(!anyContains(texts, QString(QChar(0xFFFD))),
                 qPrintable(QString("type %1: %2").arg(type).arg(texts.join(" | "))));
        app.formMain->close();
    }
}

TABLECRATE_GUI_TEST(TestForeignNames)
#include "test_foreign_names.moc"
