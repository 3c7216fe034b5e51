// Controls of the e-mail windows, made with their object names (language files address
// them by name).
#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tc {

QLabel* newNamedLabel(QWidget* parent, const char* name, const char* caption);
QLineEdit* newNamedLineEdit(QWidget* parent, const char* name);
QPushButton* newNamedButton(QWidget* parent, const char* name, const char* caption);

}  // namespace tc
