/*
 * Creates labels, line edits and buttons owned by the given parent, with captions read as UTF-8
 * and object names as Latin-1.
 */
#include "email/gui/dialogparts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tc {

QLabel* newNamedLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* newNamedLineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* newNamedButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Qt lets a focused auto-default button take the Enter key; without it, Enter stays with the
    // button a dialog marks by setDefault.
    button->setAutoDefault(false);
    return button;
}

}  // namespace tc
