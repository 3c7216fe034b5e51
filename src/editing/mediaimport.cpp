#include "editing/mediaimport.h"

#include <filesystem>

#include "configuration/configuration.h"
#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "editing/edit.h"
#include "platform/prompts.h"
#include "tablefiles/imageconvert.h"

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

// The extension of a file name in upper case, with its dot; empty when it has none.
std::string upperExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return asciiUpper(std::string_view(name).substr(dot));
}

enum class PictureForm { None, Jpeg, Other };

// What the name says of the file: a JPEG picture, a picture of another kind the pickers
// offer, or no picture.
PictureForm pictureForm(const std::string& name) {
    const std::string extension = upperExtension(name);
    if (extension == ".JPG" || extension == ".JPEG") return PictureForm::Jpeg;
    if (extension == ".PNG" || extension == ".WEBP" || extension == ".BMP") return PictureForm::Other;
    return PictureForm::None;
}

// The name a picked file is kept under. Pictures are kept as JPEG files, a converted one
// under its name with ".jpg"; a rules picture is shown as one only when its name holds ".jpg".
std::string keptName(MediaKind kind, const std::string& name) {
    const PictureForm form = pictureForm(name);
    const bool renamed =
        form == PictureForm::Other ||
        (kind == MediaKind::Rules && form == PictureForm::Jpeg && upperExtension(name) != ".JPG");
    if (!renamed) return name;
    return name.substr(0, name.rfind('.')) + ".jpg";
}

// A new installation has no media directories yet: each is made when a file is first put
// into it.
void makeDirectoryOf(const std::string& path) {
    std::error_code ignored;  // a directory that cannot be made shows in the write
    std::filesystem::create_directories(directoryOf(path), ignored);
}

// Puts the chosen file into the media directory as target: a copy, or for a picture of
// another kind its JPEG form.
void putMediaFile(const std::string& chosen, const std::string& target) {
    makeDirectoryOf(target);
    if (pictureForm(fileNameOf(chosen)) != PictureForm::Other) {
        copyFile(chosen, target);
        return;
    }
    std::string picture;
    if (!readFileBytes(chosen, picture)) throw fileOpenError(chosen);
    const JpegResult jpeg = imageConverter().toJpeg(picture);
    if (jpeg.status != JpegResult::Ok)
        throw FileError("The picture \"" + displayText(chosen) + "\" cannot be converted into a JPEG file.");
    writeFileAtomic(target, jpeg.data);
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
    const std::string kept = keptName(kind, name);
    // A rules picture whose name lacks ".jpg" is of no use where it is.
    const bool usableWhereItIs = kind != MediaKind::Rules || kept == name;
    if (usableWhereItIs && isAcceptedDirectory(programDir, config, kind, family, entry.filepath, directory)) {
        pickers.directoryFor(kind) = directory;
        field = name;
        return true;
    }
    if (!askWarning(copyQuestion(kind))) {
        field.clear();
        return true;
    }
    pickers.directoryFor(kind) = directory;
    std::string copy = mediaDirectory(programDir, kind, family) + kept;
    if (!fileExists(copy) ||
        askWarning(displayText(copy) + tr(msg::RSalreadyExists) + "\r\n" + tr(msg::RSoverwriteFile)))
        putMediaFile(*chosen, copy);
    // Only a name whose file is there: a copy that failed has thrown before.
    field = kept;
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
    if (!isPlainFileName(name)) {
        warn(formatText(tr(msg::RSnoPlainFileName), {displayText(name)}));
        return false;
    }
    std::string target = mediaDirectory(programDir, MediaKind::Screenshot, family) + name;
    std::string jpeg = clipboard.jpegData();
    if (fileExists(target) && !prompts().confirm(formatText(tr(msg::RSfileExists), {displayText(target)}))) {
        screenshotField = name;  // the file of that name is there
        return false;
    }
    makeDirectoryOf(target);
    writeFileAtomic(target, jpeg);
    screenshotField = name;
    prompts().information(formatText(tr(msg::RSsuccessfullySaved), {displayText(target)}));
    return true;
}

}  // namespace tc
