/*
 * Builds the bare top-level windows that take over preview controls from the main window; adding a
 * control to the layout also makes this window its parent.
 */
#include "display/gui/separatewindows.h"

#include <QVBoxLayout>

namespace tc {

TPreviewWindow::TPreviewWindow(const char* objectName, const char* caption, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without a constraint the adopted picture cannot dictate a minimum size to the window.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    resize(696, 480);
}

void TPreviewWindow::adopt(QWidget* control) {
    if (control->parentWidget() == this) return;
    layout()->addWidget(control);
}

TFormScreenshot::TFormScreenshot(QWidget* parent)
    : TPreviewWindow("FormScreenshot", "Tablecrate Screenshot", parent) {}

TFormRules::TFormRules(QWidget* parent) : TPreviewWindow("FormRules", "Tablecrate Table Rules", parent) {}

}  // namespace tc
