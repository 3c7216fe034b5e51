/*
 * Builds the program's small windows in code and fills them with text or web links. Each
 * constructor creates the controls as children of its window, so Qt deletes them with it, and
 * gives them the object names by which they are found. Web addresses go out through opener_, which
 * starts as openUrl and is looked up at the click, so a replacement set later takes effect. The
 * text viewers can be used again: each call replaces the text and title, then shows the window
 * without blocking. All but the text input window centre themselves in showEvent.
 */
#include "dialogs/gui/smalldialogs.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "application/programstart.h"
#include "core/version.h"
#include "dialogs/gui/weblinks.h"
#include "platform/gui/logo.h"
#include "platform/gui/openurl.h"
#include "platform/gui/qtext.h"

namespace tc {

namespace {

// Stored text with CR LF line ends as the lines of a text field.
QString textLines(const std::string& text) {
    QString shown = qStringFromStored(text);
    // The pairs must go first: replacing single CRs first would turn each CR LF into two line
    // breaks.
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return shown;
}

// The parent owns the button, so callers never delete it. The name becomes the object name, which
// addressOf also uses as its key for the link buttons.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Without any screen the window stays where it is.
    if (!screen) return;
    // The frame rectangle is used because move places the frame's corner, not that of the
    // contents. The available area leaves out space reserved by the desktop, such as panels.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

// ---- About box -------------------------------------------------------------------------

TAboutBox::TAboutBox(const ProgramStart& start, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      opener_(openUrl),
      start_(start) {
    // start_ is a reference that is read again at each show, so the ProgramStart given must
    // outlive this box.
    setObjectName("AboutBox");
    setWindowTitle("About");
    auto* layout = new QVBoxLayout(this);
    Image = makeLabel(this, "Image", "");
    Image->setPixmap(tablecrateLogo(280, 140));
    Image->setAlignment(Qt::AlignCenter);
    LabelVersion = makeLabel(this, "Label8", kVersionText);
    LabelVersion->setAlignment(Qt::AlignCenter);
    // Where this program keeps its data (a portable folder or the user's data directory).
    LabelProgramDir = makeLabel(this, "LabelProgramDir", "");
    LabelProgramDir->setAlignment(Qt::AlignCenter);
    // Lets the user select the folder name with the mouse and copy it.
    LabelProgramDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* site = new QHBoxLayout;
    LabelH2 = makeLabel(this, "LabelH2", "Tablecrate Homepage:");
    ButtonSite = makeButton(this, "ButtonSite", "Go To Site");
    // Buttons in a QDialog are auto-default: with the focus here, Enter would open the site.
    // Turned off, Enter stays with OK.
    ButtonSite->setAutoDefault(false);
    site->addWidget(LabelH2);
    site->addWidget(ButtonSite);
    // No link where the program has no web site.
    const bool hasHomePage = !weblinks::tablecrateHome().empty();
    LabelH2->setVisible(hasHomePage);
    ButtonSite->setVisible(hasHomePage);
    OKButton = makeButton(this, "OKButton", "OK");
    OKButton->setDefault(true);
    layout->addWidget(Image);
    layout->addWidget(LabelVersion);
    layout->addWidget(LabelProgramDir);
    layout->addLayout(site);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // The layout holds the box at its preferred size, so it follows the length of the texts and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonSite, &QPushButton::clicked, this, &TAboutBox::ButtonSiteClick);
    // OK is the default and the cancel button: Enter and Escape both close the box.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // The labels are refilled at every show, so a change in start_ appears the next time the box
    // opens.
    FormShow();
    QDialog::showEvent(event);
    centreOnScreen(this);
}

void TAboutBox::FormShow() {
    LabelVersion->setText(kVersionText);
    LabelProgramDir->setText(qStringFromStored(start_.programDirDescription));
    // An empty description hides the label, so that it leaves no gap in the layout.
    LabelProgramDir->setVisible(!start_.programDirDescription.empty());
}

void TAboutBox::ButtonSiteClick() {
    const std::string home = weblinks::tablecrateHome();
    // The slot is public and can be called while the button is hidden, so the address is tested
    // again here. Calling an empty std::function would throw, hence the test of opener_.
    if (opener_ && !home.empty()) opener_(home);
}

// ---- Links dialog ----------------------------------------------------------------------

namespace {

// Pairs a button's object name with the fixed address it opens.
struct LinkButton {
    const char* name;
    const char* address;
};

// The names must match those given to addLink: a button whose name is not found gets an empty
// address and is hidden. The homepage and the ratings are not listed, because their addresses come
// from functions that addressOf calls.
const LinkButton kLinks[] = {
    {"ButtonVisualPinball", weblinks::kVisualPinball},
    {"ButtonFuturePinball", weblinks::kFuturePinball},
    {"ButtonVPinMame", weblinks::kVPinMame},
    {"ButtonVPForum", weblinks::kVPForum},
    {"Button1", weblinks::kFuturePinballForum},
    {"ButtonIRPinball", weblinks::kIRPinball},
    {"Button2", weblinks::kVPOriginals},
    {"Button3", weblinks::kPinballNirvana},
};

}  // namespace

// The comparison is exact, including letter case. "Button2" gives the address of the originals
// site, while "ButtonClose" matches nothing and gives an empty string.
std::string TFormLinks::addressOf(const QString& buttonName) {
    if (buttonName == QLatin1String("ButtonTablecrate")) return weblinks::tablecrateHome();
    if (buttonName == QLatin1String("ButtonRatings")) return weblinks::tableRatings();
    for (const LinkButton& link : kLinks)
        if (buttonName == link.name) return link.address;
    return {};
}

TFormLinks::TFormLinks(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      opener_(openUrl) {
    setObjectName("FormLinks");
    setWindowTitle("Links");
    auto* layout = new QVBoxLayout(this);
    QLabel* heading = makeLabel(this, "LabelHeading", "Tablecrate Link Collection:");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* groups = new QGridLayout;
    // Keeps each heading with its column until all links exist; only then is it known whether the
    // heading has anything below it.
    std::vector<std::pair<QLabel*, QVBoxLayout*>> headedGroups;
    // Starts one column: the heading is item 0 of the box, and addLink appends the buttons below
    // it. The check of the headings further down relies on this order.
    auto group = [&](const char* labelName, const char* caption, int column) {
        auto* box = new QVBoxLayout;
        QLabel* label = makeLabel(this, labelName, caption);
        box->addWidget(label);
        groups->addLayout(box, 0, column, Qt::AlignTop);
        headedGroups.emplace_back(label, box);
        return box;
    };
    QVBoxLayout* programs = group("LabelPrograms", "Programs:", 0);
    ButtonTablecrate = addLink(programs, "ButtonTablecrate", "Tablecrate Homepage");
    ButtonVisualPinball = addLink(programs, "ButtonVisualPinball", "Visual Pinball Homepage");
    ButtonFuturePinball = addLink(programs, "ButtonFuturePinball", "Future Pinball Homepage");
    ButtonVPinMame = addLink(programs, "ButtonVPinMame", "VPinMame Homepage");
    QVBoxLayout* help = group("LabelHelp", "Help:", 1);
    ButtonVPForum = addLink(help, "ButtonVPForum", "VPForum");
    // The object name differs from the field name here, and the address is found by the object
    // name. Renaming "Button1" in one place only would hide the link.
    ButtonFuturePinballForum = addLink(help, "Button1", "Future Pinball Forum");
    QVBoxLayout* tables = group("LabelTables", "Tables:", 2);
    ButtonIRPinball = addLink(tables, "ButtonIRPinball", "IRPinball");
    ButtonVPOriginals = addLink(tables, "Button2", "VP - Originals");
    ButtonPinballNirvana = addLink(tables, "Button3", "Pinball Nirvana");
    QVBoxLayout* ratings = group("LabelRatings", "Table Ratings:", 3);
    ButtonRatings = addLink(ratings, "ButtonRatings", "Tablecrate Table Ratings");
    layout->addLayout(groups);
    // A group whose links all have no address is not shown either.
    for (const auto& [label, box] : headedGroups) {
        bool anyShown = false;
        // Counting starts at 1 to skip the heading. isHidden tells what addLink has set for the
        // link; isVisible would be false for every link, because the dialog itself is not shown
        // yet.
        for (int item = 1; item < box->count(); ++item)
            if (QWidget* link = box->itemAt(item)->widget(); link && !link->isHidden()) anyShown = true;
        label->setVisible(anyShown);
    }

    ButtonClose = makeButton(this, "ButtonClose", "Close");
    // Enter closes the dialog; addLink turns auto-default off for the links so that they do not
    // take Enter over.
    ButtonClose->setDefault(true);
    layout->addWidget(ButtonClose, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormLinks::ButtonCloseClick);
}

QPushButton* TFormLinks::addLink(QVBoxLayout* layout, const char* name, const char* caption) {
    QPushButton* button = makeButton(this, name, caption);
    button->setAutoDefault(false);
    layout->addWidget(button);
    // The address is looked up once, while the dialog is built, and the click handler keeps its
    // own copy. Visibility, tooltip and click therefore agree for the life of the dialog.
    const std::string address = addressOf(name);
    button->setToolTip(qStringFromUtf8(address));
    button->setVisible(!address.empty());
    // Only this is captured for the opener, so the click uses the one set at that moment. With
    // this as context, the connection ends with the dialog.
    connect(button, &QPushButton::clicked, this, [this, address] {
        if (opener_) opener_(address);
    });
    return button;
}

void TFormLinks::ButtonCloseClick() { close(); }

void TFormLinks::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this);
}

// ---- Report viewer ---------------------------------------------------------------------

TFormViewTextFile::TFormViewTextFile(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("FormViewTextFile");
    setWindowTitle("View Text File");
    resize(720, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RichEdit = new QTextEdit(this);
    RichEdit->setObjectName("RichEdit");
    RichEdit->setReadOnly(true);
    // Wrapped lines would break the columns of a report; long lines are reached with the
    // horizontal scroll bar instead.
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The desktop's own monospace font (fontconfig's "monospace"), so that report columns line up
    // with whatever fonts are installed.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The hint guides the choice of a substitute if the system's fixed font cannot be used.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    RichEdit->setFont(fixed);
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName("PanelBottom");
    PanelBottom->setMinimumHeight(32);
    layout->addWidget(RichEdit);
    layout->addWidget(PanelBottom);
}

void TFormViewTextFile::showTextReport(const std::string& text, const std::string& title) {
    // show does nothing on a window that is already visible. Hiding it first makes showEvent run
    // for each report, so the window is centred again.
    if (isVisible()) hide();
    PanelBottom->hide();
    RichEdit->clear();
    setWindowTitle(qStringFromStored(title));
    // Set as plain text, so that anything in a report that looks like HTML is shown literally.
    RichEdit->setPlainText(textLines(text));
    show();
    raise();
}

// Keys that the text field leaves unused are passed on by Qt to this window. Escape together with
// a modifier is not taken as a wish to close.
void TFormViewTextFile::keyPressEvent(QKeyEvent* event) {
    // The report has no Close button: Escape closes it, as the window's own close does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TFormViewTextFile::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
}

// ---- Plain text viewer -----------------------------------------------------------------

TFormShowText::TFormShowText(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("FormShowText");
    resize(640, 440);
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ButtonClose = makeButton(this, "ButtonClose", "Close");
    ButtonClose->setDefault(true);
    layout->addWidget(Memo);
    layout->addWidget(ButtonClose, 0, Qt::AlignHCenter);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormShowText::ButtonCloseClick);
}

void TFormShowText::showText(const std::string& text, const std::string& title) {
    setWindowTitle(qStringFromStored(title));
    Memo->setPlainText(textLines(text));
    // Unlike the report viewer, an open window is not hidden first: it keeps the place the user
    // moved it to, and only its contents change before it is raised.
    show();
    raise();
}

void TFormShowText::ButtonCloseClick() { close(); }

void TFormShowText::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        ButtonCloseClick();
    else
        QWidget::keyPressEvent(event);
}

void TFormShowText::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
    // This window is no QDialog, so Enter does not reach the default button by itself. With the
    // focus on it, both Enter and Space press Close.
    ButtonClose->setFocus();
}

// ---- Text input window -----------------------------------------------------------------

TFormGetText::TFormGetText(QWidget* parent) : QDialog(parent) {
    setObjectName("FormGetText");
    setWindowTitle("FormGetText");
    auto* layout = new QHBoxLayout(this);
    EditText = new QLineEdit(this);
    // The object names "Edit1" and "Button1" differ from the field names; a search by name must
    // use the object names.
    EditText->setObjectName("Edit1");
    ButtonOK = makeButton(this, "Button1", "OK");
    ButtonOK->setDefault(true);
    layout->addWidget(EditText);
    layout->addWidget(ButtonOK);
    // Enter in the field presses the default button and ends the dialog as accepted, even with an
    // empty field. Escape ends it as rejected, as in any QDialog, which lets a caller tell the two
    // apart.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tc
