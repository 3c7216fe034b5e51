#include "platform/gui/qtprompts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <cstdlib>
#include <limits>

#include "platform/gui/qtext.h"

namespace tc {

namespace {

const char* kProgramName = "Tablecrate";

QString titleOr(const std::string& title) {
    return title.empty() ? QString(kProgramName) : qStringFromUtf8(title);
}

// A pattern as the dialog shows and matches it: "*.*" (every file on Windows) is "*", letters
// in lower case (the dialog matches without regard to case).
QString shownPattern(const QString& pattern) {
    if (pattern == "*.*" || pattern == "*") return "*";
    QString result = pattern;
    for (QChar& c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = c.toLower();
    return result;
}

// File names are the file system's bytes, not stored text.
QString dirOf(const std::string& path) {
    if (path.empty()) return QString();
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

QString qtFileFilter(const std::string& filter) {
    QStringList parts = qStringFromUtf8(filter).split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts))
            patterns << (p.trimmed() == QLatin1String(kExecutableFiles) ? QStringLiteral("*")
                                                                        : shownPattern(p.trimmed()));
        QString joined = patterns.join(' ');
        // Qt takes the patterns from the last brackets of an entry: the description's own
        // "(*.*)" may say other patterns than the pair's, so the pair's replace it.
        int open = description.lastIndexOf('(');
        if (open > 0 && description.endsWith(')')) description = description.left(open).trimmed();
        entries << description + " (" + joined + ")";
    }
    if (parts.size() % 2 == 1 && !parts.last().trimmed().isEmpty() && entries.isEmpty())
        entries << parts.last().trimmed();
    return entries.join(";;");
}

bool isProgramFile(const QFileInfo& file) {
    if (file.isDir()) return true;
    if (file.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0) return true;
    return file.isFile() && file.isExecutable();
}

namespace {

// The position (from 0) of the filter pair whose pattern is kExecutableFiles; -1 for none.
int programsFilterIndex(const std::string& filter) {
    const QStringList parts = qStringFromUtf8(filter).split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2)
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts))
            if (pattern.trimmed() == QLatin1String(kExecutableFiles)) return i / 2;
    return -1;
}

// The file dialog's files narrowed to the programs (and the directories) while the
// programs filter is chosen.
class ProgramFilesFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setProgramsOnly(bool programsOnly) {
        if (programsOnly_ == programsOnly) return;
        programsOnly_ = programsOnly;
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!programsOnly_) return true;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return true;
        return isProgramFile(files->fileInfo(files->index(row, 0, parent)));
    }

private:
    bool programsOnly_ = false;
};

// The dialog of Qt's own, on every desktop: it matches the name filters without regard to
// case ("*.csv" also shows "LIST.CSV"), which the desktops' own dialogs may not do.
void matchWithoutCase(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
}

// The file dialog of a prompt: its filters, the one shown first counted from 1.
void prepareFileDialog(QFileDialog& dialog, const QStringList& filters, int filterShownFirst) {
    matchWithoutCase(dialog);
    dialog.setNameFilters(filters);
    if (filterShownFirst >= 1 && filterShownFirst <= filters.size())
        dialog.selectNameFilter(filters[filterShownFirst - 1]);
}

}  // namespace

QWidget* promptParent() { return QApplication::activeWindow(); }

PromptResult QtPrompts::message(PromptKind kind, const std::string& title, const std::string& text,
                                PromptButtons buttons) {
    QMessageBox box(promptParent());
    box.setWindowTitle(titleOr(title));
    // Messages use CR LF line ends; a lone CR would show as a visible box.
    QString shown = qStringFromUtf8(text);
    shown.replace("\r\n", "\n");
    box.setText(shown);
    switch (kind) {
        case PromptKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case PromptKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case PromptKind::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case PromptKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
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
        case QMessageBox::Ok:
            return PromptResult::Ok;
        case QMessageBox::Yes:
            return PromptResult::Yes;
        case QMessageBox::No:
            return PromptResult::No;
        default:
            break;
    }
    // Escape or the window's close button.
    return buttons == PromptButtons::Ok      ? PromptResult::Ok
           : buttons == PromptButtons::YesNo ? PromptResult::No
                                             : PromptResult::Cancel;
}

int widthForTitle(const QWidget& window) {
    // The window manager shows the title beside its buttons (about six lines high); the
    // title bar's font is the desktop's, taken as the window's own with room to spare.
    const QFontMetrics metrics(window.font());
    return metrics.horizontalAdvance(window.windowTitle()) * 5 / 4 + metrics.height() * 6;
}

std::optional<std::string> QtPrompts::inputText(const std::string& title, const std::string& prompt,
                                                const std::string& initial) {
    QInputDialog dialog(promptParent());
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(qStringFromUtf8(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    // one line of bounded length, also when the preset text is a damaged one
    if (auto* field = dialog.findChild<QLineEdit*>()) field->setMaxLength(kLongestOneLineText);
    dialog.setTextValue(qStringFromUtf8(initial).left(kLongestOneLineText));
    // The dialog takes its width from its controls: the text field makes room for the title.
    if (auto* field = dialog.findChild<QLineEdit*>()) field->setMinimumWidth(widthForTitle(dialog));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtPrompts::openFile(const std::string& title, const std::string& filter,
                                               const std::string& initialDir, int filterShownFirst) {
    QFileDialog dialog(promptParent(), titleOr(title), dirOf(initialDir));
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = qtFileFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    prepareFileDialog(dialog, filters, filterShownFirst);
    const int programs = programsFilterIndex(filter);
    ProgramFilesFilter* programFiles = nullptr;
    if (programs >= 0 && programs < filters.size()) {
        programFiles = new ProgramFilesFilter(&dialog);
        dialog.setProxyModel(programFiles);
        QObject::connect(&dialog, &QFileDialog::filterSelected, programFiles,
                         [programFiles, programsFilter = filters[programs]](const QString& chosen) {
                             programFiles->setProgramsOnly(chosen == programsFilter);
                         });
    }
    if (programFiles && filterShownFirst >= 1 && filterShownFirst <= filters.size())
        programFiles->setProgramsOnly(filterShownFirst - 1 == programs);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.first()).toStdString();
}

std::optional<std::string> QtPrompts::saveFile(const std::string& title, const std::string& filter,
                                               const std::string& initialPath) {
    QFileDialog dialog(promptParent(), titleOr(title), dirOf(initialPath));
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    prepareFileDialog(dialog, qtFileFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts), 1);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.first()).toStdString();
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
    QFont font(qStringFromStored(fontSpec.name));
    if (fontSpec.size > 0) font.setPointSize(fontSpec.size);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setStrikeOut(fontSpec.strikeOut);
    return font;
}

FontSpec fromQFont(const QFont& font, long long color) {
    FontSpec fontSpec;
    fontSpec.name = storedFromQString(font.family());
    fontSpec.size = font.pointSize() > 0 ? font.pointSize() : fontSpec.size;
    fontSpec.color = color;
    fontSpec.bold = font.bold();
    fontSpec.italic = font.italic();
    fontSpec.underline = font.underline();
    fontSpec.strikeOut = font.strikeOut();
    return fontSpec;
}

QFont fontDialogStart(const FontSpec& current) {
    QFont font = toQFont(current);
    // The face in use: the family (a configured name may be replaced by another installed
    // font) and its style. Left to itself the dialog may start on another style of the
    // family, an oblique one for example.
    const QFontInfo used(font);
    const QString family = used.family();
    const QStringList styles = QFontDatabase::styles(family);
    QString bestStyle = styles.contains(used.styleName()) ? used.styleName() : QString();
    if (bestStyle.isEmpty()) {
        // The family's style of the same slant and the nearest weight.
        int bestDistance = std::numeric_limits<int>::max();
        for (const QString& style : styles) {
            const QFont face = QFontDatabase::font(family, style, std::max(1, font.pointSize()));
            if ((face.style() != QFont::StyleNormal) != font.italic()) continue;
            const int distance = std::abs(face.weight() - font.weight());
            if (distance < bestDistance) {
                bestStyle = style;
                bestDistance = distance;
            }
        }
    }
    font.setFamily(family);
    if (!bestStyle.isEmpty()) font.setStyleName(bestStyle);
    return font;
}

std::optional<FontSpec> QtPrompts::chooseFont(const FontSpec& current) {
    QFontDialog dialog(promptParent());
    dialog.setCurrentFont(fontDialogStart(current));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return fromQFont(dialog.selectedFont(), current.color);
}

void QtPrompts::setBusy(bool busy) {
    if (busy) {
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        if (--busyDepth_ == 0) QApplication::restoreOverrideCursor();
    }
}

}  // namespace tc
