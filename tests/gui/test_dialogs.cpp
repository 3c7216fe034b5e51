// The small windows (About, links, the two text viewers, the text input window), the
// help file lookup and the Qt prompts' conversions.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <set>

#include "application/appstate.h"
#include "application/programstart.h"
#include "core/atomicfile.h"
#include "core/messages.h"
#include "core/version.h"
#include "dialogs/gui/smalldialogs.h"
#include "gui/helpers/children.h"
#include "gui/helpers/guitest.h"
#include "platform/gui/openurl.h"
#include "platform/gui/qtprompts.h"
#include "support/scriptedprompts.h"

using tc::test::child;

// The tests build the small windows directly and read them through child widgets found by object
// name, so those names are part of what is tested. Lambdas stand in for the URL opener and record
// each address, and a scripted prompt object catches the help error, so no browser or message box
// interrupts a run. Qt Test calls the private slots in turn on one object and runs a slot once per
// row of the `_data` slot that shares its name. `state_` only lends its start to the first test.
class TestDialogs : public QObject {
    Q_OBJECT

    tc::AppState state_;

private slots:
    void aboutBoxShowsTheVersionAndOpensTheHomePage() {
        tc::TAboutBox box(state_.start);
        std::vector<std::string> opened;
        // The lambda keeps `opened` by reference and returns true, as if the page had opened, so
        // the clicks can be checked without starting a browser.
        box.setUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        QCOMPARE(box.objectName(), QString("AboutBox"));
        QCOMPARE(box.windowTitle(), QString("About"));
        // Overwritten before show(), so the comparison below passes only if showing the box writes
        // the version. Text set in the constructor alone would leave "old" here.
        child<QLabel>(box, "Label8")->setText("old");
        box.show();
        // The package's version.
        QCOMPARE(child<QLabel>(box, "Label8")->text(), QString("V") + tc::kVersionNumber);
        QCOMPARE(child<QLabel>(box, "LabelH2")->text(), QString("Tablecrate Homepage:"));
        QVERIFY(!child<QLabel>(box, "Image")->pixmap().isNull());
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        // The link to the program's web site only where it has one.
        const std::string home = tc::kHomePage;
        QCOMPARE(child<QLabel>(box, "LabelH2")->isVisible(), !home.empty());
        QCOMPARE(child<QPushButton>(box, "ButtonSite")->isVisible(), !home.empty());
        // click() works on a hidden button too as long as it is enabled. With an empty home page
        // this therefore also checks that no empty address reaches the opener.
        child<QPushButton>(box, "ButtonSite")->click();
        QCOMPARE(opened, home.empty() ? std::vector<std::string>{} : std::vector<std::string>{home});
        QVERIFY(child<QPushButton>(box, "OKButton")->isDefault());
        child<QPushButton>(box, "OKButton")->click();
        QVERIFY(!box.isVisible());
    }

    // The About box says the program directory and why it was chosen, as the start it is
    // given holds it when the box is shown, and has no such line when there is nothing to say.
    void aboutBoxSaysTheProgramDirectoryOfItsStart() {
        struct Case {
            std::string description;
            bool shown;
        };
        // The filled case runs first, so the second round shows that the line also goes away again
        // in a box that has already displayed it.
        const Case cases[] = {{"Program directory: /home/player/tables/ (--program-dir)", true}, {"", false}};
        tc::ProgramStart start;
        tc::TAboutBox box(start);
        for (const Case& c : cases) {
            // Changed after the box was built: the box has to refer to this same start and read it
            // on show(), because a copy made in the constructor would keep the old text.
            start.programDirDescription = c.description;
            box.show();
            QCOMPARE(child<QLabel>(box, "LabelProgramDir")->text(), QString::fromStdString(c.description));
            QCOMPARE(child<QLabel>(box, "LabelProgramDir")->isVisible(), c.shown);
            // A show() on a visible window does nothing, so the box is hidden to make the next
            // round a real showing.
            box.hide();
        }
    }

    void eachLinkButtonOpensItsOwnPage() {
        tc::TFormLinks links;
        std::vector<std::string> opened;
        links.setUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        links.show();
        // The table ties object names to captions only. The addresses are not listed; further down
        // they are checked for number, difference and form.
        const struct {
            const char* name;
            const char* caption;
        } buttons[] = {
            {"ButtonTablecrate", "Tablecrate Homepage"},
            {"ButtonVisualPinball", "Visual Pinball Homepage"},
            {"ButtonFuturePinball", "Future Pinball Homepage"},
            {"ButtonVPinMame", "VPinMame Homepage"},
            {"ButtonVPForum", "VPForum"},
            {"Button1", "Future Pinball Forum"},
            {"ButtonIRPinball", "IRPinball"},
            {"Button2", "VP - Originals"},
            {"Button3", "Pinball Nirvana"},
            {"ButtonRatings", "Tablecrate Table Ratings"},
        };
        // The program's own pages are shown only where it has a web site.
        const bool ownSite = !std::string(tc::kHomePage).empty();
        // Counts the clicks made, ten with a web site and eight without, so that each click must
        // account for exactly one opened address.
        std::size_t shown = 0;
        for (const auto& b : buttons) {
            // Looked up with findChild() so that a missing button fails with its name in the
            // message.
            auto* button = links.findChild<QPushButton*>(b.name);
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), QString(b.caption));
            const bool own = QString(b.name) == "ButtonTablecrate" || QString(b.name) == "ButtonRatings";
            QCOMPARE(button->isVisible(), !own || ownSite);
            if (!button->isVisible()) continue;
            ++shown;
            button->click();
        }
        QCOMPARE(child<QLabel>(links, "LabelRatings")->isVisible(), ownSite);
        QCOMPARE(opened.size(), shown);
        // A set drops duplicates: two buttons leading to one page would leave it smaller than the
        // vector.
        QCOMPARE(std::set<std::string>(opened.begin(), opened.end()).size(), opened.size());  // all different
        for (const std::string& url : opened) {
            // With start position 0, rfind() can match only at the very beginning, which makes
            // this a prefix test that accepts http and https.
            QVERIFY(url.rfind("http", 0) == 0);
            QVERIFY2(url.find("example.") == std::string::npos, url.c_str());  // no placeholder
        }
        // Following a link leaves the window open; it goes only with the Close button.
        QVERIFY(links.isVisible());
        child<QPushButton>(links, "ButtonClose")->click();
        QVERIFY(!links.isVisible());
    }

    void escapeClosesTheViewers() {
        // The report viewer has no button: Escape closes it; the plain viewer's Close button
        // is its default, and Escape closes it too.
        tc::TFormViewTextFile report;
        report.showTextReport("line one\r\nline two\r\n", "Missing Files");
        // The key is sent to the text control, where the focus would be in use, so Escape has to
        // get past the control to the window.
        QTest::keyClick(child<QTextEdit>(report, "RichEdit"), Qt::Key_Escape);
        QVERIFY(report.isHidden());

        tc::TFormShowText text;
        QVERIFY(child<QPushButton>(text, "ButtonClose")->isDefault());
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            // Shown anew for each key, since the key before has hidden the window. Return works
            // through the default button checked above.
            text.showText("Some tips", "Some Basic Tips");
            // Keys go to the focused child as from a real keyboard, or to the window itself when
            // no child has the focus.
            QTest::keyClick(text.focusWidget() ? text.focusWidget() : &text, key);
            QVERIFY2(text.isHidden(), qPrintable(QKeySequence(key).toString()));
        }
    }

    void aSecondReportReplacesTheFirst() {
        tc::TFormViewTextFile viewer;
        QCOMPARE(viewer.windowTitle(), QString("View Text File"));
        viewer.showTextReport("line one\r\nline two\r\n", "Check VP Data Base");
        QVERIFY(viewer.isVisible());
        QVERIFY(child<QWidget>(viewer, "PanelBottom")->isHidden());
        QVERIFY(child<QTextEdit>(viewer, "RichEdit")->isReadOnly());
        QCOMPARE(viewer.windowTitle(), QString("Check VP Data Base"));
        // Each CRLF comes back as one "\n", and the line end after the last line is kept.
        QCOMPARE(child<QTextEdit>(viewer, "RichEdit")->toPlainText(), QString("line one\nline two\n"));
        // A monospace font is asked for; which one the machine gives is its own affair.
        QVERIFY(child<QTextEdit>(viewer, "RichEdit")->font().fixedPitch());
        QCOMPARE(child<QTextEdit>(viewer, "RichEdit")->font().styleHint(), QFont::TypeWriter);

        // The byte E4 is ä in Windows-1252 but not valid UTF-8 by itself, so reading the text as
        // UTF-8 would lose it. The blank ends the hex escape, which would otherwise swallow a
        // following "d".
        viewer.showTextReport("Statistics \xe4 done", "Statistics");  // Windows-1252 text
        QVERIFY(viewer.isVisible());
        QCOMPARE(viewer.windowTitle(), QString("Statistics"));
        QCOMPARE(child<QTextEdit>(viewer, "RichEdit")->toPlainText(), QString::fromUtf8("Statistics ä done"));
    }

    void plainViewerReplacesTextAndTitle() {
        tc::TFormShowText viewer;
        QCOMPARE(viewer.objectName(), QString("FormShowText"));
        viewer.showText("Tip one\r\nTip two", "Some Basic Tips");
        QVERIFY(viewer.isVisible());
        QCOMPARE(viewer.windowTitle(), QString("Some Basic Tips"));
        QCOMPARE(child<QPlainTextEdit>(viewer, "Memo")->toPlainText(), QString("Tip one\nTip two"));
        QVERIFY(child<QPlainTextEdit>(viewer, "Memo")->isReadOnly());
        // The second text arrives while the first is still on screen; comparing the whole content
        // shows that it replaces the text and is not appended.
        viewer.showText("Report", "Missing Files");
        QCOMPARE(viewer.windowTitle(), QString("Missing Files"));
        QCOMPARE(child<QPlainTextEdit>(viewer, "Memo")->toPlainText(), QString("Report"));
        child<QPushButton>(viewer, "ButtonClose")->click();
        QVERIFY(!viewer.isVisible());
    }

    void textInputWindow() {
        tc::TFormGetText form;
        QCOMPARE(form.windowTitle(), QString("FormGetText"));
        // show() returns at once, where exec() would wait in its own event loop and never reach
        // the typing and the click below.
        form.show();
        child<QLineEdit>(form, "Edit1")->setText("typed");
        QVERIFY(child<QPushButton>(form, "Button1")->isDefault());
        child<QPushButton>(form, "Button1")->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void helpPaths_data() {
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<QString>("html");
        QTest::newRow("english") << "/opt/Tablecrate/TABLECRATE.HLP"
                                 << "/opt/Tablecrate/TABLECRATE.html";
        QTest::newRow("french") << "/opt/Tablecrate/TABLECRATEFRENCH.HLP"
                                << "/opt/Tablecrate/TABLECRATEFRENCH.html";
        // Only a dot in the file name may count. Cutting this path at its last dot would give
        // "/opt/v3.html".
        QTest::newRow("dot in directory") << "/opt/v3.02/TABLECRATE"
                                          << "/opt/v3.02/TABLECRATE.html";
    }

    void helpPaths() {
        QFETCH(QString, helpFile);
        QFETCH(QString, html);
        QCOMPARE(QString::fromStdString(tc::helpHtmlPath(helpFile.toStdString())), html);
    }

    void aMissingHelpFileIsReported() {
        QTemporaryDir dir;
        tc::ScriptedPrompts prompts;
        // Has to be in place before openHelp() runs, so that its error lands in `prompts`.
        tc::PromptsScope scope(prompts);
        const std::string helpFile = dir.path().toStdString() + "/TABLECRATEFRENCH.HLP";
        QVERIFY(!tc::openHelp(helpFile));
        QCOMPARE(prompts.messages().size(), std::size_t(1));
        QCOMPARE(prompts.shown[0].kind, tc::PromptKind::Error);
        // The message names the .html file that was looked for, not the .HLP name passed in. The
        // temporary directory is empty, so it cannot exist.
        QVERIFY(prompts.messages()[0].find(dir.path().toStdString() + "/TABLECRATEFRENCH.html") !=
                std::string::npos);
    }

    void fileFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        // the description's own brackets give way to the patterns Qt matches, shown as a
        // user reads them (the dialog matches them without regard to case)
        QTest::newRow("executables") << "Executables (*.exe)|*.exe"
                                     << "Executables (*.exe)";
        // Description and pattern alternate between the bars, and Qt wants the pairs parted by
        // ";;". "*.CSV" is written in lower case, and "*.*" becomes "*", which also matches names
        // without a dot.
        QTest::newRow("csv") << "CSV files (*.csv)|*.CSV|All files (*.*)|*.*"
                             << "CSV files (*.csv);;All files (*)";
        QTest::newRow("two pairs") << "jpg-pictures (*.jpg)|*.JPG|All files (*.*)|*.*"
                                   << "jpg-pictures (*.jpg);;All files (*)";
        // Without brackets in the description the patterns are still added, with the semicolon
        // between them turned into the blank Qt expects.
        QTest::newRow("several patterns") << "Pictures|*.jpg;*.png"
                                          << "Pictures (*.jpg *.png)";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fileFilters() {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(tc::qtFileFilter(filter.toStdString()), qt);
    }

    void fontsRoundTrip() {
        tc::FontSpec fontSpec;
        fontSpec.name = "DejaVu Serif";
        fontSpec.size = 13;
        fontSpec.color = 255;
        fontSpec.bold = true;
        // The one flag left off, so a conversion that switches everything on is noticed.
        fontSpec.italic = false;
        fontSpec.underline = true;
        fontSpec.strikeOut = true;
        // A QFont has no colour, so the colour is handed over separately. The family comes back as
        // it was asked for, whether or not the font is installed.
        tc::FontSpec back = tc::fromQFont(tc::toQFont(fontSpec), fontSpec.color);
        QCOMPARE(back.name, fontSpec.name);
        QCOMPARE(back.size, 13);
        QCOMPARE(back.color, 255LL);
        QVERIFY(back.bold && !back.italic && back.underline && back.strikeOut);
    }
};

// A class with Q_OBJECT in a .cpp file needs its generated .moc included after the class, or its
// meta-object code is missing when the program is linked.
TABLECRATE_GUI_TEST(TestDialogs)
#include "test_dialogs.moc"
