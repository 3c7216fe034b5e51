#include "editing/mediaimport.h"

#include <filesystem>

#include "configuration/configuration.h"
#include "core/atomicfile.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "editing/edit.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// A directory in the form used for comparing: "." and ".." resolved, ending with "/".
// Letter case counts: "Screenshots/" and "screenshots/" are two directories.
std::string comparable(const std::string& directory) {
    if (directory.empty()) return {};
    std::string normal = std::filesystem::path(directory).lexically_normal().string();
    return withTrailingSlash(normal);
}

Message titleOf(MediaKind kind, int flyerNumber) {
    switch (kind) {
        case MediaKind::Screenshot:
            return msg::RSselectScreenshot;
        case MediaKind::Flyer:
            return flyerNumber == 2   ? msg::RSselectFlyer2
                   : flyerNumber == 3 ? msg::RSselectFlyer3
                                      : msg::RSselectFlyer1;
        case MediaKind::Rules:
            break;
    }
    return msg::RSselectRules;
}

std::string copyQuestion(MediaKind kind) {
    switch (kind) {
        case MediaKind::Screenshot:
            return tr(msg::RScopyScreenshot);
        case MediaKind::Flyer:
            return tr(msg::RScopyFlyer);
        case MediaKind::Rules:
            break;
    }
    return msg::kCopyRulesQuestion;
}

bool askWarning(const std::string& text) {
    return prompts().message(PromptKind::Warning, "", text, PromptButtons::YesNo) == PromptResult::Yes;
}

void warn(const std::string& text) { prompts().message(PromptKind::Warning, "", text, PromptButtons::Ok); }

bool endsWithJpg(const std::string& name) {
    return name.size() > 3 && asciiUpper(std::string_view(name).substr(name.size() - 4)) == ".JPG";
}

}  // namespace

const char* mediaDirectoryName(MediaKind kind, Family family) {
    switch (kind) {
        case MediaKind::Screenshot:
            return family == Family::FuturePinball ? "FPScreenshots" : "Screenshots";
        case MediaKind::Flyer:
            return family == Family::FuturePinball ? "FPFlyers" : "Flyers";
        case MediaKind::Rules:
            break;
    }
    return family == Family::FuturePinball ? "FPRules" : "Rules";
}

std::string mediaDirectory(const std::string& programDir, MediaKind kind, Family family) {
    return programDir + mediaDirectoryName(kind, family) + "/";
}

std::string& MediaPickers::directoryFor(MediaKind kind) {
    switch (kind) {
        case MediaKind::Screenshot:
            return screenshotDir;
        case MediaKind::Flyer:
            return flyersDir;
        case MediaKind::Rules:
            break;
    }
    return rulesDir;
}

PickerDialog pickerDialog(MediaPickers& pickers, MediaKind kind, int flyerNumber, const TableRecord& entry) {
    PickerDialog dialog;
    dialog.title = tr(titleOf(kind, flyerNumber));
    dialog.filter = tr(kind == MediaKind::Rules ? msg::RSrulesSuffix : msg::RSjpegSuffix);
    dialog.filterShownFirst = kind == MediaKind::Rules ? 4 : 1;
    if (pickers.firstUse) {
        dialog.startDirectory = directoryOf(entry.filepath);
        pickers.firstUse = false;
    } else {
        dialog.startDirectory = pickers.directoryFor(kind);
    }
    return dialog;
}

bool isAcceptedDirectory(const std::string& programDir, const Configuration& config, MediaKind kind,
                         Family family, const std::string& tablePath, const std::string& directory) {
    std::string chosen = comparable(directory);
    if (chosen.empty()) return false;
    if (chosen == comparable(mediaDirectory(programDir, kind, family))) return true;
    std::string tableDir = directoryOf(tablePath);
    if (!tableDir.empty() && chosen == comparable(tableDir)) return true;
    const std::string& extra = kind == MediaKind::Flyer   ? config.flyersDir
                               : kind == MediaKind::Rules ? config.rulesDir
                                                          : std::string();
    return !extra.empty() && chosen == comparable(extra);
}

bool pickMediaFile(const std::string& programDir, const Configuration& config, MediaPickers& pickers,
                   MediaKind kind, int flyerNumber, const TableRecord& entry, Family family,
                   std::string& field) {
    PickerDialog dialog = pickerDialog(pickers, kind, flyerNumber, entry);
    std::optional<std::string> chosen =
        prompts().openFile(dialog.title, dialog.filter, dialog.startDirectory, dialog.filterShownFirst);
    if (!chosen || chosen->empty()) return false;

    std::string directory = directoryOf(*chosen);
    std::string name = fileNameOf(*chosen);
    if (isAcceptedDirectory(programDir, config, kind, family, entry.filepath, directory)) {
        pickers.directoryFor(kind) = directory;
        field = name;
        return true;
    }
    if (!askWarning(copyQuestion(kind))) {
        field.clear();
        return true;
    }
    pickers.directoryFor(kind) = directory;
    field = name;
    std::string copy = mediaDirectory(programDir, kind, family) + name;
    if (!fileExists(copy)) {
        copyFile(*chosen, copy);
        return true;
    }
    if (askWarning(displayText(copy) + tr(msg::RSalreadyExists) + "\r\n" + tr(msg::RSoverwriteFile)))
        copyFile(*chosen, copy);
    return true;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string clipboardScreenshotName(const std::string& field, const std::string& typedName,
                                    const std::string& typedVersion, const TableRecord& entry) {
    std::string name = field;
    if (name.empty()) {
        name = !typedName.empty() ? typedName : entry.name;
        if (!name.empty()) name += !typedVersion.empty() ? typedVersion : entry.version;
    }
    if (name.empty()) return name;
    if (!endsWithJpg(name)) name += ".jpg";
    return name;
}

bool screenshotFromClipboard(const std::string& programDir, const PictureSource& clipboard,
                             std::string& screenshotField, const std::string& typedName,
                             const std::string& typedVersion, const TableRecord& entry, Family family) {
    if (!clipboard.hasPicture()) {
        warn(tr(msg::RSnoPicture));
        return false;
    }
    std::string name = clipboardScreenshotName(screenshotField, typedName, typedVersion, entry);
    if (name.empty()) {
        warn(tr(msg::RSnoFileName));
        return false;
    }
    screenshotField = name;
    if (!isPlainFileName(name)) {
        warn(formatText(tr(msg::RSnoPlainFileName), {displayText(name)}));
        return false;
    }
    std::string target = mediaDirectory(programDir, MediaKind::Screenshot, family) + name;
    std::string jpeg = clipboard.jpegData();
    if (fileExists(target) && !prompts().confirm(formatText(tr(msg::RSfileExists), {displayText(target)})))
        return false;
    writeFileAtomic(target, jpeg);
    prompts().information(formatText(tr(msg::RSsuccessfullySaved), {displayText(target)}));
    return true;
}

}  // namespace tc
