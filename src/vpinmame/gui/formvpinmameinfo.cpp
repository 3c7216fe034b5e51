/*
 * Builds the information dialog in code and keeps its version label current. The constructor only
 * lays out the widgets and connects the buttons; the controller is first asked for the version in
 * FormShow, which showEvent runs whenever the program shows the dialog. Work that reaches the
 * controller runs inside reportControllerFailures, so a failure there gives an error box and
 * leaves the dialog open.
 */
#include "vpinmame/gui/formvpinmameinfo.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "dialogs/gui/smalldialogs.h"
#include "platform/gui/qtext.h"
#include "platform/gui/qtprompts.h"
#include "platform/prompts.h"
#include "vpinmame/controller.h"
#include "vpinmame/gui/vpinmamedialogs.h"
#include "vpinmame/versiontext.h"

namespace tc {

namespace {

// Designed 186 pixels wide; a little wider here so that window managers show the caption.
constexpr int kInsideWidth = 250;

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // QDialog makes its push buttons auto-default, so that Enter would press whichever has the
    // focus. With that off, Enter goes to the one button set as default.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TFormVPinMameInfo::TFormVPinMameInfo(AppState& state, TController& controller, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state),
      controller_(controller) {
    setObjectName(QStringLiteral("FormVPinMameInfo"));
    setWindowTitle(QStringLiteral("VPinMame Information"));
    auto* layout = new QVBoxLayout(this);
    LabelVersion = new QLabel(QStringLiteral("Version:"), this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setAlignment(Qt::AlignCenter);
    ButtonDefaultOptions = makeButton(this, "ButtonDefaultOptions", "Show Default Options");
    ButtonDefaultOptions->setDefault(true);
    ButtonShowPathesDialog = makeButton(this, "ButtonShowPathesDialog", "Show Paths");
    ButtonAbout = makeButton(this, "ButtonAbout", "Show About Dialog");
    ButtonClose = makeButton(this, "ButtonClose", "Close");
    layout->addWidget(LabelVersion);
    for (QPushButton* button : {ButtonDefaultOptions, ButtonShowPathesDialog, ButtonAbout, ButtonClose})
        layout->addWidget(button);
    // The dialog is held at its layout's size hint, so its width can only be changed through the
    // widgets, as FormShow does with the label's minimum width.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonDefaultOptions, &QPushButton::clicked, this, &TFormVPinMameInfo::ButtonDefaultOptionsClick);
    connect(ButtonShowPathesDialog, &QPushButton::clicked, this,
            &TFormVPinMameInfo::ButtonShowPathesDialogClick);
    connect(ButtonAbout, &QPushButton::clicked, this, &TFormVPinMameInfo::ButtonAboutClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormVPinMameInfo::ButtonCloseClick);
}

void TFormVPinMameInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored; the dialog then keeps its text and its place.
    if (event->spontaneous()) return;
    // Comes before the centring because it can change the dialog's width.
    FormShow();
    centreOnScreen(this);
}

void TFormVPinMameInfo::FormShow() {
    // When version() throws, the label keeps its former text and the sizing below still runs.
    reportControllerFailures(
        [this] { LabelVersion->setText(qStringFromStored(versionLabelText(controller_.version()))); });
    // Wide enough for the window manager to show the whole caption (a language file's too,
    // at the font in use): the fixed-size dialog takes the width its label asks for.
    const QMargins margins = layout()->contentsMargins();
    // The label lies inside the layout's margins, so they are taken off: a wanted width of 250
    // with margins of 11 on both sides gives the label 228.
    LabelVersion->setMinimumWidth(std::max(kInsideWidth, widthForTitle(*this)) - margins.left() -
                                  margins.right());
    // Applies the new minimum at once, not at the next pass of the event loop, so that the size is
    // final when showEvent centres the dialog.
    layout()->activate();
}

void TFormVPinMameInfo::ButtonDefaultOptionsClick() {
    reportControllerFailures([this] {
        // Emptied first because showPinMameOptions chooses its heading by the controller's game
        // name. The name stays empty afterwards, until a game is set again.
        controller_.setGameName("");
        showPinMameOptions(controller_, "");
    });
}

void TFormVPinMameInfo::ButtonShowPathesDialogClick() {
    reportControllerFailures([this] { choosePinMamePath(state_, controller_); });
}

void TFormVPinMameInfo::ButtonAboutClick() {
    reportControllerFailures([this] { showPinMameAbout(controller_); });
}

void TFormVPinMameInfo::ButtonCloseClick() { close(); }

}  // namespace tc
