// Media import: the pickers' start directories, accepted directories and copy questions,
// and the screenshot written from the clipboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "editing/mediaimport.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

namespace tc {
namespace {

using test::TempDir;

// A program directory with media directories and a table directory.
class Pickers : public ::testing::Test {
protected:
    // The six media directories, three for each family, all start empty. "Other" is accepted for
    // no kind, and the two "More" directories are reachable only through the configuration.
    // Mars.vpt is never written, because only the directory part of its path counts here.
    void SetUp() override {
        for (const char* sub : {"Screenshots", "Flyers", "Rules", "FPScreenshots", "FPFlyers", "FPRules",
                                "Tables", "Other", "MoreFlyers", "MoreRules"})
            std::filesystem::create_directory(dir / sub);
        state.programDir = dir.path();
        state.config.flyersDir = dir / "MoreFlyers";  // typed without the last "/"
        state.config.rulesDir = dir / "MoreRules/";
        entry.filepath = dir / "Tables/Mars.vpt";
    }

    // Runs one pick with a scripted user: the file dialog returns chosen, and the questions after
    // it take the answers in order. The result is nullopt when the call reports no change,
    // otherwise the new field text. The field starts as "before", so an emptied field comes back
    // as "" and cannot be mistaken for one left alone. What the pick remembers in pickers lasts
    // into the next call of the same test.
    std::optional<std::string> pick(MediaKind kind, const std::string& chosen,
                                    std::vector<PromptResult> answers, Family family = Family::VisualPinball,
                                    int flyer = 1) {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        scripted.texts.push_back(chosen);
        for (PromptResult answer : answers) scripted.answers.push_back(answer);
        std::string field = "before";
        bool changed =
            pickMediaFile(state.programDir, state.config, pickers, kind, flyer, entry, family, field);
        // Replaced, not appended to, so questions() speaks of the latest pick alone.
        shown = scripted.shown;
        if (!changed) return std::nullopt;
        return field;
    }

    // The file dialog is recorded in shown as well, so only the entries marked "message" count as
    // questions.
    std::vector<std::string> questions() const {
        std::vector<std::string> texts;
        for (const auto& s : shown)
            if (s.what == "message") texts.push_back(s.text);
        return texts;
    }

    TempDir dir;
    AppState state;
    MediaPickers pickers;
    TableRecord entry;
    std::vector<ScriptedPrompts::Shown> shown;
};

// The table's directory serves once, for the first dialog of all. That call clears firstUse, and
// from then on each kind starts in the directory remembered for it, even when that is still empty.
TEST_F(Pickers, FirstUseStartsInTheTableDirectoryThenInTheLastAccepted) {
    PickerDialog first = pickerDialog(pickers, MediaKind::Screenshot, 0, entry);
    // The directory of "Tables/Mars.vpt" keeps its closing "/", the same form in which accepted
    // directories are remembered.
    EXPECT_EQ(first.startDirectory, dir / "Tables/");
    EXPECT_EQ(first.title, "Select Screenshot");
    EXPECT_EQ(first.filter,
              "Pictures (*.jpg *.jpeg *.png *.webp *.bmp)|*.jpg;*.jpeg;*.png;*.webp;*.bmp|All files (*)|*");
    // The filters count from 1: pictures are the first of two here, while the rules dialog below
    // opens with 4, "All files", the last of its four.
    EXPECT_EQ(first.filterShownFirst, 1);
    EXPECT_FALSE(pickers.firstUse);

    // Set by hand, as an accepted flyer from that directory would leave it.
    pickers.flyersDir = dir / "MoreFlyers/";
    // The flyer number shows in the title. The other two kinds pass 0, and their titles carry no
    // number.
    PickerDialog flyer = pickerDialog(pickers, MediaKind::Flyer, 3, entry);
    EXPECT_EQ(flyer.title, "Select Flyer 3");
    EXPECT_EQ(flyer.startDirectory, dir / "MoreFlyers/");
    PickerDialog rules = pickerDialog(pickers, MediaKind::Rules, 0, entry);
    EXPECT_EQ(rules.title, "Select Rules File");
    EXPECT_EQ(
        rules.filter,
        "Pictures (*.jpg *.jpeg *.png *.webp *.bmp)|*.jpg;*.jpeg;*.png;*.webp;*.bmp|RTF files (*.rtf)|*.rtf|"
        "Text files (*.txt)|*.txt|All files (*)|*");
    EXPECT_EQ(rules.filterShownFirst, 4);
    EXPECT_EQ(rules.startDirectory, "");  // nothing accepted yet: the file dialog decides
}

// A directory is accepted when it is the table's own, the media directory of the same kind and
// family, or, for flyers and rules, the one the configuration names for that kind.
TEST_F(Pickers, AcceptedDirectories) {
    struct Case {
        MediaKind kind;
        Family family;
        std::string directory;
        bool accepted;
    };
    // Paths are compared by the place they lead to, not as text: "Other/../Tables/" equals
    // "Tables/", "./Screenshots/." equals "Screenshots/", and a missing last "/" makes no
    // difference. Upper and lower case do make one. "MoreFlyers/" is good for a flyer but not for
    // a screenshot or rules, and "Screenshots/" is refused for a Future Pinball table.
    const std::vector<Case> cases = {
        {MediaKind::Screenshot, Family::VisualPinball, dir / "Screenshots/", true},
        {MediaKind::Screenshot, Family::VisualPinball, dir / "Screenshots", true},
        {MediaKind::Screenshot, Family::VisualPinball, dir / "SCREENSHOTS/",
         false},  // another directory on Linux
        {MediaKind::Screenshot, Family::VisualPinball, dir / "screenshots/", false},
        {MediaKind::Screenshot, Family::VisualPinball, dir / "./Screenshots/.", true},
        {MediaKind::Screenshot, Family::VisualPinball, dir / "Tables/", true},
        {MediaKind::Screenshot, Family::VisualPinball, dir / "Other/../Tables/", true},
        {MediaKind::Screenshot, Family::VisualPinball, dir / "Other/", false},
        {MediaKind::Screenshot, Family::VisualPinball, dir / "MoreFlyers/", false},
        {MediaKind::Screenshot, Family::FuturePinball, dir / "Screenshots/", false},
        {MediaKind::Screenshot, Family::FuturePinball, dir / "FPScreenshots/", true},
        {MediaKind::Flyer, Family::VisualPinball, dir / "MoreFlyers/", true},
        {MediaKind::Flyer, Family::VisualPinball, dir / "Flyers/", true},
        {MediaKind::Flyer, Family::VisualPinball, dir / "MoreRules/", false},
        {MediaKind::Rules, Family::VisualPinball, dir / "MoreRules", true},
        {MediaKind::Rules, Family::VisualPinball, dir / "MoreFlyers/", false},
        {MediaKind::Rules, Family::FuturePinball, dir / "FPRules/", true},
        {MediaKind::Rules, Family::FuturePinball, dir / "Rules/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAcceptedDirectory(state.programDir, state.config, c.kind, c.family, entry.filepath,
                                      c.directory),
                  c.accepted)
            << c.directory << " kind " << static_cast<int>(c.kind) << " fp "
            << (c.family == Family::FuturePinball);
}

TEST_F(Pickers, AFileFromElsewhereIsCopiedOnYes) {
    dir.write("Other/shot.jpg", "picture");
    EXPECT_EQ(pick(MediaKind::Screenshot, dir / "Other/shot.jpg", {PromptResult::Yes}), "shot.jpg");
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_NE(questions()[0].find("Screenshots directory of Tablecrate"), std::string::npos);
    EXPECT_EQ(shown.back().kind, PromptKind::Warning);
    EXPECT_EQ(dir.read("Screenshots/shot.jpg"), "picture");
    // The directory remembered is the one the user picked from, not the one the copy went to, so
    // the next dialog opens where the pictures are.
    EXPECT_EQ(pickers.screenshotDir, dir / "Other/");
}

// Answering No still counts as a change: pick() gives "" rather than nullopt, so the old name is
// gone from the field. The directory is not remembered either, unlike after a Yes.
TEST_F(Pickers, NoEmptiesTheField) {
    dir.write("Other/shot.jpg", "picture");
    EXPECT_EQ(pick(MediaKind::Screenshot, dir / "Other/shot.jpg", {PromptResult::No}), "");
    EXPECT_FALSE(fileExists(dir / "Screenshots/shot.jpg"));
    EXPECT_EQ(pickers.screenshotDir, "");
}

// Sets up its own prompts because pick() takes a plain string for the chosen file, and a cancelled
// dialog is scripted as nullopt.
TEST_F(Pickers, CancelChangesNothing) {
    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    scripted.texts.push_back(std::nullopt);
    std::string field = "kept";
    EXPECT_FALSE(pickMediaFile(state.programDir, state.config, pickers, MediaKind::Flyer, 2, entry,
                               Family::VisualPinball, field));
    EXPECT_EQ(field, "kept");
    // The one entry is the file dialog itself; no question followed it.
    ASSERT_EQ(scripted.shown.size(), 1u);
    EXPECT_EQ(scripted.shown[0].title, "Select Flyer 2");
}

TEST_F(Pickers, AcceptedDirectoriesAskNothing) {
    dir.write("Tables/t.jpg", "x");
    dir.write("Screenshots/s.jpg", "x");
    dir.write("MoreFlyers/f.jpg", "x");
    // The field receives the bare file name whichever accepted directory the file lies in, so
    // "Tables/t.jpg" becomes "t.jpg".
    EXPECT_EQ(pick(MediaKind::Screenshot, dir / "Tables/t.jpg", {}), "t.jpg");
    EXPECT_EQ(pick(MediaKind::Screenshot, dir / "./Screenshots/s.jpg", {}), "s.jpg");
    EXPECT_EQ(pick(MediaKind::Flyer, dir / "MoreFlyers/f.jpg", {}), "f.jpg");
    EXPECT_TRUE(questions().empty());
    // Remembered with the closing "/", although the configuration holds this directory without
    // one.
    EXPECT_EQ(pickers.flyersDir, dir / "MoreFlyers/");
    // The flyers directory of the configuration is no place for screenshots.
    EXPECT_EQ(pick(MediaKind::Screenshot, dir / "MoreFlyers/f.jpg", {PromptResult::No}), "");
    EXPECT_EQ(questions().size(), 1u);
}

TEST_F(Pickers, FuturePinballCopiesGoToItsDirectories) {
    dir.write("Other/f.jpg", "flyer");
    dir.write("Other/r.txt", "rules");
    EXPECT_EQ(pick(MediaKind::Flyer, dir / "Other/f.jpg", {PromptResult::Yes}, Family::FuturePinball),
              "f.jpg");
    // The question says "Flyers directory" for Future Pinball too, although the copy goes to
    // FPFlyers.
    EXPECT_NE(questions()[0].find("Flyers directory of Tablecrate"), std::string::npos);
    EXPECT_EQ(pick(MediaKind::Rules, dir / "Other/r.txt", {PromptResult::Yes}, Family::FuturePinball),
              "r.txt");
    // Index 0 again, since the second pick has replaced the messages of the first.
    EXPECT_EQ(questions()[0], msg::kCopyRulesQuestion);
    EXPECT_EQ(dir.read("FPFlyers/f.jpg"), "flyer");
    EXPECT_EQ(dir.read("FPRules/r.txt"), "rules");
    EXPECT_FALSE(fileExists(dir / "Flyers/f.jpg"));
}

// A copy lands in the media directory of its kind and family, and in no other.
TEST_F(Pickers, EachKindAndFamilyCopiesIntoItsOwnDirectory) {
    struct Case {
        MediaKind kind;
        Family family;
        const char* directory;
    } cases[] = {
        {MediaKind::Screenshot, Family::VisualPinball, "Screenshots"},
        {MediaKind::Flyer, Family::VisualPinball, "Flyers"},
        {MediaKind::Rules, Family::VisualPinball, "Rules"},
        {MediaKind::Screenshot, Family::FuturePinball, "FPScreenshots"},
        {MediaKind::Flyer, Family::FuturePinball, "FPFlyers"},
        {MediaKind::Rules, Family::FuturePinball, "FPRules"},
    };
    const char* media[] = {"Screenshots", "Flyers", "Rules", "FPScreenshots", "FPFlyers", "FPRules"};
    for (const Case& c : cases) {
        // The name carries the target directory, so every case has a file of its own and copies
        // left by earlier cases cannot satisfy or upset a later check.
        const std::string name = std::string("from-elsewhere-") + c.directory + ".jpg";
        dir.write("Other/" + name, c.directory);
        EXPECT_EQ(pick(c.kind, dir / ("Other/" + name), {PromptResult::Yes}, c.family), name) << c.directory;
        // Looks into all six directories for each of the six cases: the file must be in the
        // expected one and missing from the other five.
        for (const char* other : media)
            EXPECT_EQ(fileExists(dir / (std::string(other) + "/" + name)), std::string(other) == c.directory)
                << c.directory << " copied into " << other;
        EXPECT_EQ(mediaDirectory(dir.path(), c.kind, c.family), dir / (std::string(c.directory) + "/"));
    }
}

// The first answer agrees to the copy, the second decides about the file already there. After Yes
// and No the field still becomes "shot.jpg", because a file of that name does exist, with its old
// content.
TEST_F(Pickers, AnExistingCopyIsOverwrittenOnlyOnYes) {
    dir.write("Other/shot.jpg", "new");
    dir.write("Screenshots/shot.jpg", "old");
    EXPECT_EQ(pick(MediaKind::Screenshot, dir / "Other/shot.jpg", {PromptResult::Yes, PromptResult::No}),
              "shot.jpg");
    ASSERT_EQ(questions().size(), 2u);
    EXPECT_EQ(questions()[1], (dir / "Screenshots/shot.jpg") + " already exists.\r\nOverwrite file?");
    EXPECT_EQ(dir.read("Screenshots/shot.jpg"), "old");
    EXPECT_EQ(pick(MediaKind::Screenshot, dir / "Other/shot.jpg", {PromptResult::Yes, PromptResult::Yes}),
              "shot.jpg");
    EXPECT_EQ(dir.read("Screenshots/shot.jpg"), "new");
}

// A fresh installation has no media directories: the first copy makes its own.
TEST_F(Pickers, AMissingMediaDirectoryIsMadeByTheFirstCopy) {
    // std::filesystem::remove deletes a directory only while it is empty, which these still are.
    for (const char* media : {"Screenshots", "Flyers", "FPRules"}) std::filesystem::remove(dir / media);
    dir.write("Other/shot.jpg", "picture");
    dir.write("Other/f.jpg", "flyer");
    dir.write("Other/r.txt", "rules");
    EXPECT_EQ(pick(MediaKind::Screenshot, dir / "Other/shot.jpg", {PromptResult::Yes}), "shot.jpg");
    EXPECT_EQ(pick(MediaKind::Flyer, dir / "Other/f.jpg", {PromptResult::Yes}), "f.jpg");
    EXPECT_EQ(pick(MediaKind::Rules, dir / "Other/r.txt", {PromptResult::Yes}, Family::FuturePinball),
              "r.txt");
    EXPECT_EQ(dir.read("Screenshots/shot.jpg"), "picture");
    EXPECT_EQ(dir.read("Flyers/f.jpg"), "flyer");
    EXPECT_EQ(dir.read("FPRules/r.txt"), "rules");
}

// The field never names a file that was not written: a failed copy leaves it as it was.
TEST_F(Pickers, AFailedCopyKeepsTheField) {
    std::filesystem::remove(dir / "Flyers");
    // A plain file under the directory's name makes the copy fail for every user, root included,
    // which taking away write permission would not.
    dir.write("Flyers", "a file where the directory belongs");
    dir.write("Other/f.jpg", "flyer");
    // Not done through pick(), whose field is lost when the call throws; here the field must be
    // looked at afterwards.
    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    scripted.texts.push_back(dir / "Other/f.jpg");
    scripted.answers.push_back(PromptResult::Yes);
    std::string field = "old.jpg";
    EXPECT_THROW(pickMediaFile(state.programDir, state.config, pickers, MediaKind::Flyer, 1, entry,
                               Family::VisualPinball, field),
                 FileError);
    EXPECT_EQ(field, "old.jpg");
}

// A rules picture is shown as one when its name holds ".jpg": a ".jpeg" one is copied under
// that name, also from a directory whose files are otherwise used where they are.
TEST_F(Pickers, ARulesPictureIsKeptUnderAJpgName) {
    dir.write("Tables/mars.jpeg", "\xFF\xD8\xFF picture");
    // A single Yes is enough: it answers the copy question, and no Rules/mars.jpg exists yet that
    // would bring up the overwrite question.
    EXPECT_EQ(pick(MediaKind::Rules, dir / "Tables/mars.jpeg", {PromptResult::Yes}), "mars.jpg");
    EXPECT_EQ(questions(), std::vector<std::string>{msg::kCopyRulesQuestion});
    EXPECT_EQ(dir.read("Rules/mars.jpg"), "\xFF\xD8\xFF picture");
    // A screenshot of that name beside the table is used as it is.
    EXPECT_EQ(pick(MediaKind::Screenshot, dir / "Tables/mars.jpeg", {}), "mars.jpeg");
    EXPECT_TRUE(questions().empty());
}

TEST(ClipboardName, NameFromFieldOrTable) {
    TableRecord entry;
    entry.name = "Mars";
    entry.version = "1.2";
    struct Case {
        std::string field, typedName, typedVersion, result;
    };
    // A filled field wins over everything else. With an empty one the name is put together from
    // name and version, each taken from the typed text if there is any and otherwise from the
    // table: "Venus" with no typed version gives "Venus" + "1.2" + ".jpg". The ending is added
    // unless the field already has it in any case, dot included, so "shot.JPG" stays and "jpg"
    // becomes "jpg.jpg".
    const std::vector<Case> cases = {
        {"", "", "", "Mars1.2.jpg"},      {"", "Venus", "", "Venus1.2.jpg"},
        {"", "", "3", "Mars3.jpg"},       {"", "Venus", "3", "Venus3.jpg"},
        {"shot.JPG", "", "", "shot.JPG"}, {"shot.png", "", "", "shot.png.jpg"},
        {"jpg", "", "", "jpg.jpg"},       {".jpg", "", "", ".jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clipboardScreenshotName(c.field, c.typedName, c.typedVersion, entry), c.result) << c.field;
    // A version alone makes no file name: the result is empty, not "1.jpg".
    TableRecord nameless;
    nameless.version = "1";
    EXPECT_EQ(clipboardScreenshotName("", "", "", nameless), "");
}

TEST(ClipboardName, PlainFileNames) {
    // Only "." and ".." as the whole name mean directories, so "..." and "..jpg" are ordinary
    // names, and on Linux a backslash is an ordinary character as well.
    for (const char* good : {"a.jpg", "..jpg", "...", "a b.jpg", "a\\b.jpg"})
        EXPECT_TRUE(isPlainFileName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b.jpg", "/abs.jpg", "../up.jpg"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

// A clipboard whose content the test decides: picture says whether there is one, and jpeg holds
// the bytes a written file must match.
struct Clipboard : PictureSource {
    bool picture = true;
    std::string jpeg = "\xFF\xD8\xFF jpeg bytes";
    bool hasPicture() const override { return picture; }
    std::string jpegData() const override { return jpeg; }
};

class ClipboardShot : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "Screenshots");
        std::filesystem::create_directory(dir / "FPScreenshots");
        entry.name = "Mars";
        entry.version = "1.2";
        scope = std::make_unique<PromptsScope>(scripted);
    }

    // The typed version is always empty, so the table's "1.2" goes into any name that is built.
    // The field is passed by reference because a successful shot changes it.
    bool shoot(std::string& field, Family family = Family::VisualPinball, const std::string& typedName = "") {
        return screenshotFromClipboard(dir.path(), clipboard, field, typedName, "", entry, family);
    }

    TempDir dir;
    TableRecord entry;
    Clipboard clipboard;
    ScriptedPrompts scripted;
    // Declared after scripted so that it is destroyed first; the scope refers to those prompts.
    std::unique_ptr<PromptsScope> scope;
};

TEST_F(ClipboardShot, WritesTheJpegUnderTheTableName) {
    std::string field;
    EXPECT_TRUE(shoot(field));
    EXPECT_EQ(field, "Mars1.2.jpg");
    EXPECT_EQ(dir.read("Screenshots/Mars1.2.jpg"), clipboard.jpeg);
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0],
              "Screenshot \"" + (dir / "Screenshots/Mars1.2.jpg") + "\" successfully saved.");
    EXPECT_EQ(scripted.shown[0].kind, PromptKind::Information);
}

TEST_F(ClipboardShot, NoPictureWritesNothing) {
    clipboard.picture = false;
    std::string field;
    EXPECT_FALSE(shoot(field));
    EXPECT_EQ(field, "");
    EXPECT_EQ(scripted.messages(), std::vector<std::string>{"No picture in clipboard!"});
    EXPECT_EQ(scripted.shown[0].kind, PromptKind::Warning);
}

TEST_F(ClipboardShot, NoNameAsksForOne) {
    // The version "1.2" remains, and it does not suffice for a name.
    entry.name.clear();
    std::string field;
    EXPECT_FALSE(shoot(field));
    EXPECT_EQ(scripted.messages(),
              std::vector<std::string>{
                  "You have to specify a file name in the field \"File Name Screenshot\" first!"});
}

TEST_F(ClipboardShot, ANameThatIsNoPlainFileNameIsRefused) {
    for (std::string field : {std::string("../outside"), std::string("sub/shot.jpg")}) {
        // Cleared for each name, so that the count below covers this attempt alone.
        scripted.shown.clear();
        EXPECT_FALSE(shoot(field)) << field;
        ASSERT_EQ(scripted.messages().size(), 1u);
        EXPECT_NE(scripted.messages()[0].find("is not a plain file name"), std::string::npos);
    }
    std::string field;
    // The check covers names built from the table too: this one would give "AC/DC1.2.jpg", whose
    // "/" leads into a directory.
    entry.name = "AC/DC";
    EXPECT_FALSE(shoot(field));
    EXPECT_EQ(field, "");  // no file was written under that name
    // Where "../outside" with its added ending would have landed, one level above Screenshots.
    EXPECT_FALSE(fileExists(dir / "outside.jpg"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Screenshots"));
}

TEST_F(ClipboardShot, AnExistingFileIsOverwrittenOnlyOnYes) {
    dir.write("Screenshots/shot.JPG", "old");
    std::string field = "shot.JPG";
    EXPECT_FALSE(shoot(field));  // no answer: No
    EXPECT_EQ(dir.read("Screenshots/shot.JPG"), "old");
    EXPECT_EQ(scripted.messages()[0],
              "File \"" + (dir / "Screenshots/shot.JPG") + "\" exists already!\r\nShould it be overwritten?");
    scripted.answers.push_back(PromptResult::Yes);
    EXPECT_TRUE(shoot(field));
    EXPECT_EQ(dir.read("Screenshots/shot.JPG"), clipboard.jpeg);
}

TEST_F(ClipboardShot, AMissingScreenshotDirectoryIsMade) {
    std::filesystem::remove(dir / "Screenshots");
    std::string field;
    EXPECT_TRUE(shoot(field));
    EXPECT_EQ(dir.read("Screenshots/Mars1.2.jpg"), clipboard.jpeg);
}

// The name would have become "shot.jpg"; the field takes the ending only once the file is written.
TEST_F(ClipboardShot, AFailedWriteKeepsTheField) {
    std::filesystem::remove(dir / "Screenshots");
    dir.write("Screenshots", "a file where the directory belongs");
    std::string field = "shot";
    EXPECT_THROW(shoot(field), FileError);
    EXPECT_EQ(field, "shot");
}

TEST_F(ClipboardShot, FuturePinballScreenshots) {
    std::string field = "shot.png";
    EXPECT_TRUE(shoot(field, Family::FuturePinball));
    // The ending is added behind ".png", since the bytes written are JPEG whatever the user typed.
    EXPECT_EQ(field, "shot.png.jpg");
    EXPECT_TRUE(fileExists(dir / "FPScreenshots/shot.png.jpg"));
}

}  // namespace
}  // namespace tc
