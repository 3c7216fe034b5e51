/*
 * Checks how the texts of a language file replace the program's English ones. A file is parsed
 * from a string or opened from a directory, then asked either directly, by key or by window and
 * component, or through tr(), which uses the one file set as current for the whole process. A
 * message without a translation falls back to its English text, while a window text without one
 * comes back as nullopt. The last test covers putting values into such texts.
 */
#include <gtest/gtest.h>

#include "core/language.h"
#include "core/messages.h"
#include "core/tabledb.h"
#include "editing/mediaimport.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// Mixes what the parser must cope with: a comment, blanks around sections, keys and values, CRLF
// and LF line ends, a key in another case, and empty values.
const char* kPack =
    "; a comment\r\n"
    "  [ misc ]  \r\n"
    "RSnoTableSel = Aucune table*|*choisie\r\n"
    "RSalreadyExists =  existe deja.  \r\n"
    "RSempty=\r\n"
    "RStwoMarkers=*|**|*x\r\n"
    "RSinner=a*|**|*b\r\n"
    "RSedge=*|*\r\n"
    "[FormStartConfiguration]\n"
    "FormStartConfiguration.ButtonStart.Caption=Demarrer\n"
    "formstartconfiguration.caption = Choisir\n"
    "FormStartConfiguration.ButtonRename.Caption=\n"
    "FormStartConfiguration.Memo.lines[0]=\n"
    "FormStartConfiguration.Memo.lines[1]=fsdef\n"
    "FormStartConfiguration.Memo.lines[2]=Ligne\n"
    "FormStartConfiguration.Combo.items[0]=\n"
    "FormStartConfiguration.Combo.items[1]=Deux\n"
    "FormStartConfiguration.ButtonStart.Hint=Conseil\n";

}  // namespace

// The marker *|* becomes a line break. Between two texts each marker counts, so a*|**|*b gives two
// breaks; two at the start of a value give one, and a marker alone gives one. An empty value, a
// missing key and an empty key all give the English text.
TEST(TranslateMessage, PackRules) {
    LanguageFile pack = LanguageFile::parse(kPack);
    struct Case {
        const char* key;
        const char* english;
        std::string expected;
    } cases[] = {
        {"RSnoTableSel", "No table selected!", "Aucune table\r\nchoisie"},
        {"rsNOtablesel", "No table selected!", "Aucune table\r\nchoisie"},  // keys without case
        {"RSalreadyExists", " already exists.", "existe deja."},            // values are trimmed
        {"RSempty", "English", "English"},
        {"RSmissing", "English", "English"},
        {"RStwoMarkers", "", "\r\nx"},
        {"RSinner", "", "a\r\n\r\nb"},
        {"RSedge", "", "\r\n"},
        {"", "Error: no key", "Error: no key"},
    };
    for (const auto& c : cases) EXPECT_EQ(translateMessage(&pack, c.english, c.key), c.expected) << c.key;
    EXPECT_EQ(translateMessage(nullptr, "English", "RSnoTableSel"), "English");
}

TEST(TranslateMessage, CurrentFileAndMessageTable) {
    LanguageFile pack = LanguageFile::parse(kPack);
    // The current file is a pointer to the local pack, so it must be set back to null before the
    // test ends. An ASSERT in between could leave early and skip that.
    setCurrentLanguageFile(&pack);
    EXPECT_EQ(tr(msg::RSnoTableSel), "Aucune table\r\nchoisie");
    EXPECT_EQ(tr(msg::RSnoEmailAddress), msg::RSnoEmailAddress.english);
    setCurrentLanguageFile(nullptr);
    EXPECT_EQ(tr(msg::RSnoTableSel), "No table selected!");
}

// The texts the program builds at run time come from the current language file: the file
// dialog of a picker shows the translated title and filter of its own kind.
TEST(TranslateMessage, PickerDialogsShowTheTranslatedTitleAndFilter) {
    LanguageFile pack = LanguageFile::parse(
        "[Misc]\r\n"
        "RSselectRules=Choisir les regles\r\n"
        "RSselectFlyer2=Choisir le prospectus 2\r\n"
        "RSrulesSuffix=Images (*.jpg)|*.JPG|RTF (*.rtf)|*.RTF|Texte (*.txt)|*.TXT|Tous (*.*)|*.*\r\n"
        "RSjpegSuffix=Images (*.jpg)|*.JPG|Tous (*.*)|*.*\r\n");
    MediaPickers pickers;
    TableRecord entry;
    setCurrentLanguageFile(&pack);
    const PickerDialog rules = pickerDialog(pickers, MediaKind::Rules, 0, entry);
    const PickerDialog flyer = pickerDialog(pickers, MediaKind::Flyer, 2, entry);
    const PickerDialog screenshot = pickerDialog(pickers, MediaKind::Screenshot, 0, entry);
    setCurrentLanguageFile(nullptr);
    // Checked after the file was taken away: the dialogs keep the texts they got when they were
    // built.
    EXPECT_EQ(rules.title, "Choisir les regles");
    EXPECT_EQ(rules.filter, "Images (*.jpg)|*.JPG|RTF (*.rtf)|*.RTF|Texte (*.txt)|*.TXT|Tous (*.*)|*.*");
    EXPECT_EQ(flyer.title, "Choisir le prospectus 2");
    EXPECT_EQ(flyer.filter, "Images (*.jpg)|*.JPG|Tous (*.*)|*.*");
    EXPECT_EQ(screenshot.title, "Select Screenshot");  // not in the file: English
    EXPECT_EQ(screenshot.filter, flyer.filter);
}

TEST(LanguageFile, WindowTexts) {
    LanguageFile pack = LanguageFile::parse(kPack);
    const char* w = "FormStartConfiguration";
    EXPECT_EQ(pack.windowCaption(w), "Choisir");
    EXPECT_EQ(pack.componentCaption(w, "ButtonStart"), "Demarrer");
    EXPECT_EQ(pack.componentCaption(w, "ButtonRename"), std::nullopt);  // empty keeps the caption
    EXPECT_EQ(pack.componentHint(w, "ButtonStart"), "Conseil");
    EXPECT_EQ(pack.componentLine(w, "Memo", 0), "");            // present and empty: empties the line
    EXPECT_EQ(pack.componentLine(w, "Memo", 1), std::nullopt);  // "fsdef" counts as absent
    EXPECT_EQ(pack.componentLine(w, "Memo", 2), "Ligne");
    EXPECT_EQ(pack.componentLine(w, "Memo", 3), std::nullopt);
    // An empty item counts as absent, whereas an empty line is a text of its own.
    EXPECT_EQ(pack.componentItem(w, "Combo", 0), std::nullopt);
    EXPECT_EQ(pack.componentItem(w, "Combo", 1), "Deux");
    EXPECT_EQ(pack.windowCaption("FormConfig"), std::nullopt);
}

TEST(LanguageFile, OpensOnlyAnExistingFile) {
    test::TempDir dir;
    EXPECT_EQ(openLanguageFile(dir.path(), "French.ini"), nullptr);
    dir.write("French.ini", "[Misc]\r\nRSnoTableSel=Aucune\r\n");
    // The name that failed above is found now, so a failed opening is not remembered.
    auto file = openLanguageFile(dir.path(), "French.ini");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(translateMessage(file.get(), "x", "RSnoTableSel"), "Aucune");
}

TEST(FormatText, PutsValuesInOrderSafely) {
    EXPECT_EQ(formatText("Cannot move file %s", {"/a/b"}), "Cannot move file /a/b");
    EXPECT_EQ(formatText("%s of %d %%", {"a", "3"}), "a of 3 %");
    // One value for two places: the second %s stays as written, and so do %n and %x, which printf
    // would have acted on. A value without a place, as in the next check, is dropped.
    EXPECT_EQ(formatText("%s %s %n %x", {"only"}), "only %s %n %x");
    EXPECT_EQ(formatText("none", {"x"}), "none");
}
