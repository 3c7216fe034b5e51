// Bringing screenshots, flyers and rules files into the places the preview looks in: the
// "..." pickers of the edit dialog (a file from elsewhere is copied into the program's
// media directory on request) and the screenshot taken from the clipboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/message.h"
#include "core/messages.h"
#include "core/tabledb.h"

namespace tc {

struct Configuration;

enum class MediaKind { Screenshot, Flyer, Rules };

// "Screenshots", "Flyers", "Rules", or for Future Pinball "FPScreenshots", "FPFlyers",
// "FPRules": subdirectories of the program directory, made when a file is first put there.
const char* mediaDirectoryName(MediaKind kind, Family family);
// programDir + that name + "/".
std::string mediaDirectory(const std::string& programDir, MediaKind kind, Family family);

// The pickers' memory, kept by the edit dialog from its creation on.
struct MediaPickers {
    bool firstUse = true;       // the next picking starts in the table file's directory
    std::string screenshotDir;  // directory of the last screenshot accepted
    std::string flyersDir;      // shared by flyers 1 to 3
    std::string rulesDir;

    std::string& directoryFor(MediaKind kind);
};

// The file dialog of one picker.
struct PickerDialog {
    std::string title;
    std::string filter;          // "description|pattern|..." (RSjpegSuffix, RSrulesSuffix)
    int filterShownFirst = 1;    // 1-based: the pictures' first, the rules' fourth (all files)
    std::string startDirectory;  // empty: the file dialog's own choice
};

// Title, filter and start directory of the picker; the first use starts in the table
// file's directory and ends here. flyerNumber (1 to 3) only for flyers.
PickerDialog pickerDialog(MediaPickers& pickers, MediaKind kind, int flyerNumber, const TableRecord& entry);

// Whether files in directory are found without a copy: the kind's media directory of the
// family, the table file's directory, or the configured additional flyers (flyers) or
// rules (rules) directory; compared without regard to the case of a to z.
bool isAcceptedDirectory(const std::string& programDir, const Configuration& config, MediaKind kind,
                         Family family, const std::string& tablePath, const std::string& directory);

// One picker: shows the file dialog (prompts().openFile) and, for a file outside the
// accepted directories, asks whether to copy it into the media directory (and whether to
// overwrite a file there). Pictures are kept as JPEG files: a PNG, WebP or BMP picture is
// converted as it is copied and named with ".jpg"; a rules picture is always copied so
// (its name must hold ".jpg" to be shown as a picture). field is the target field: the name
// the file is found under, or empty when the copy was refused. False when the dialog was
// cancelled (nothing changes). Throws FileError when the copy cannot be made; field then
// keeps what it held.
bool pickMediaFile(const std::string& programDir, const Configuration& config, MediaPickers& pickers,
                   MediaKind kind, int flyerNumber, const TableRecord& entry, Family family,
                   std::string& field);

// The clipboard as the screenshot command sees it.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    virtual bool hasPicture() const = 0;
    // The picture as a JPEG file (quality 90, full colour).
    virtual std::string jpegData() const = 0;
};

// A name is written into the screenshot directory only when it is a plain file name: not
// empty, not "." or "..", and without "/".
bool isPlainFileName(std::string_view name);

// The screenshot name of the clipboard command (steps 2 and 4): the field, or when empty
// the table name (typed, else the entry's) followed directly by the version (typed, else
// the entry's); ".jpg" appended unless it ends in ".jpg" (any case) after more than three
// characters. Empty when there is no name at all.
std::string clipboardScreenshotName(const std::string& field, const std::string& typedName,
                                    const std::string& typedVersion, const TableRecord& entry);

// "Get Screenshot From Clipboard": checks the clipboard and the name (messages through
// prompts()), asks before overwriting, writes the JPEG file into the family's screenshot
// directory and reports it. screenshotField is the dialog's field, given the name used
// when a file of that name is there (written, or kept instead of overwritten). True when
// the file was written. Throws FileError when it cannot be written (the field unchanged).
bool screenshotFromClipboard(const std::string& programDir, const PictureSource& clipboard,
                             std::string& screenshotField, const std::string& typedName,
                             const std::string& typedVersion, const TableRecord& entry, Family family);

namespace msg {
// The rules copy question is shown in English always: no language file replaces it.
inline constexpr const char* kCopyRulesQuestion =
    "Rules are only used if they reside in the Rules directory of Tablecrate installation directory or in "
    "the "
    "table directory or in the directory specified in Configuration Dialog. Should the selected Rule file be "
    "copied in Tablecrate Rules directory?";
}  // namespace msg

}  // namespace tc
