#include "platform/gui/qtprompts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

#include "platform/gui/qtext.h"

namespace tc {

namespace {

const char* kProgramName = "Tablecrate";

QString titleOr(const std::string& title) { return title.empty() ? QString(kProgramName) : qu(title); }

// Case-insensitive file matching in Qt's dialog: "*.exe" also shows "*.EXE" and "*.Exe".
QString widenPattern(const QString& pattern) {
    if (pattern == "*.*" || pattern == "*") return "*";
    QString result;
    for (QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            result += '[';
            result += c.toLower();
            result += c.toUpper();
            result += ']';
        } else {
            result += c;
        }
    }
    return result;
}

// File names are the file system's bytes, not stored text.
QString dirOf(const std::string& path) {
    if (path.empty()) return QString();
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

QString qtFileFilter(const std::string& filter) {
    QStringList parts = qu(filter).split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) patterns << widenPattern(p.trimmed());
        QString joined = patterns.join(' ');
        // Qt takes the patterns from the last brackets of an entry: the description's own
        // "(*.jpg)" would hide the case-widened patterns, so they replace it.
        int open = description.lastIndexOf('(');
        if (open > 0 && description.endsWith(')')) description = description.left(open).trimmed();
        entries << description + " (" + joined + ")";
    }
    if (parts.size() % 2 == 1 && !parts.last().trimmed().isEmpty() && entries.isEmpty())
        entries << parts.last().trimmed();
    return entries.join(";;");
}

QWidget* promptParent() { return QApplication::activeWindow(); }

PromptResult QtPrompts::message(PromptKind kind, const std::string& title, const std::string& text,
                                PromptButtons buttons) {
    QMessageBox box(promptParent());
    box.setWindowTitle(titleOr(title));
    // Messages use CR LF line ends; a lone CR would show as a visible box.
    QString shown = qu(text);
    shown.replace("\r\n", "\n");
    box.setText(shown);
    switch (kind) {
    case PromptKind::Error: box.setIcon(QMessageBox::Critical); break;
    case PromptKind::Information: box.setIcon(QMessageBox::Information); break;
    case PromptKind::Question: box.setIcon(QMessageBox::Question); break;
    case PromptKind::Warning: box.setIcon(QMessageBox::Warning); break;
    }
    switch (buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    // The busy cursor must not hide that the program waits for an answer.
    bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    int result = box.exec();
    if (busy) QApplication::restoreOverrideCursor();
    switch (result) {
    case QMessageBox::Ok: return PromptResult::Ok;
    case QMessageBox::Yes: return PromptResult::Yes;
    case QMessageBox::No: return PromptResult::No;
    default: break;
    }
    // Escape or the window's close button.
    return buttons == PromptButtons::Ok ? PromptResult::Ok
           : buttons == PromptButtons::YesNo ? PromptResult::No
                                             : PromptResult::Cancel;
}

std::optional<std::string> QtPrompts::inputText(const std::string& title, const std::string& prompt,
                                                const std::string& initial) {
    QInputDialog dialog(promptParent());
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(qu(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    // one line of bounded length, also when the preset text is a damaged one
    if (auto* field = dialog.findChild<QLineEdit*>()) field->setMaxLength(kLongestOneLineText);
    dialog.setTextValue(qu(initial).left(kLongestOneLineText));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtPrompts::openFile(const std::string& title, const std::string& filter,
                                               const std::string& initialDir) {
    QString file = QFileDialog::getOpenFileName(promptParent(), titleOr(title), dirOf(initialDir), qtFileFilter(filter));
    if (file.isEmpty()) return std::nullopt;
    return QFile::encodeName(file).toStdString();
}

std::optional<std::string> QtPrompts::saveFile(const std::string& title, const std::string& filter,
                                               const std::string& initialPath) {
    QString file = QFileDialog::getSaveFileName(promptParent(), titleOr(title), dirOf(initialPath), qtFileFilter(filter));
    if (file.isEmpty()) return std::nullopt;
    return QFile::encodeName(file).toStdString();
}

std::optional<std::string> QtPrompts::chooseFolder(const std::string& title, const std::string& initialDir) {
    // Folders only, the path shown, no button for new folders.
    QFileDialog dialog(promptParent(), titleOr(title), dirOf(initialDir));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, QFileDialog::tr("Choose"));
    // The non-native dialog has a "Create New Folder" tool button; hide it.
    for (QWidget* child : dialog.findChildren<QWidget*>("newFolderButton")) child->hide();
    dialog.setOption(QFileDialog::ReadOnly, true);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.first()).toStdString();
}

QFont toQFont(const FontSpec& fontSpec) {
    QFont font(qs(fontSpec.name));
    if (fontSpec.size > 0) font.setPointSize(fontSpec.size);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setStrikeOut(fontSpec.strikeOut);
    return font;
}

FontSpec fromQFont(const QFont& font, long long color) {
    FontSpec fontSpec;
    fontSpec.name = stored(font.family());
    fontSpec.size = font.pointSize() > 0 ? font.pointSize() : fontSpec.size;
    fontSpec.color = color;
    fontSpec.bold = font.bold();
    fontSpec.italic = font.italic();
    fontSpec.underline = font.underline();
    fontSpec.strikeOut = font.strikeOut();
    return fontSpec;
}

std::optional<FontSpec> QtPrompts::chooseFont(const FontSpec& current) {
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, toQFont(current), promptParent());
    if (!ok) return std::nullopt;
    return fromQFont(font, current.color);
}

void QtPrompts::setBusy(bool busy) {
    if (busy) {
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        if (--busyDepth_ == 0) QApplication::restoreOverrideCursor();
    }
}

}  // namespace tc
