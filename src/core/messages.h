// Every message, caption and heading the program builds at run time: its key in the
// language file's section "Misc" and its English text. Generated once from the message
// list; edit here.
#pragma once

#include "core/message.h"

namespace tc::msg {

// The empty key makes translateMessage return the English text at once, so this message reads the
// same with each language pack.
inline constexpr Message RSnoEmailAddress{
    "", "Error: You have to enter your email address in the appropriate field!"};
// The text quotes a menu item and its menu; when either caption changes, this text has to follow.
// A pack writes the "\r\n" as "*|*", since a value there is a single line.
inline constexpr Message noEmailSupport{
    "noEmailSupport",
    "Error: Email support not enabled, no email can be sent.\r\nUse menu item \"Configuration\" in "
    "\"System\" menu and enable email support."};
inline constexpr Message RSaddToFav{"RSaddToFav", "Add to Favourites"};
inline constexpr Message RSallTablesInDataBase{"RSallTablesInDataBase",
                                               "All your tables are already in the data base"};
// The leading blank lets it follow a name directly. It belongs to the English text:
// LanguageFile::parse trims values, so one from a pack arrives without blanks at its ends.
inline constexpr Message RSalreadyExists{"RSalreadyExists", " already exists."};
// The trailing blank separates it from the word that follows; there is none in front, so the text
// before must bring its own.
inline constexpr Message RSand{"RSand", "and "};
inline constexpr Message RSauthor{"RSauthor", "Author(s): "};
// Same English as RSauthor but a key of its own, so a pack can word the two differently.
inline constexpr Message RSauthor2{"RSauthor2", "Author(s): "};
// A pack ends its value with "*|* *|*" to get the same blank line at the end: the pieces are the
// text, " " and "", which translateMessage joins to the text, "\r\n", " " and "\r\n".
inline constexpr Message RSbasicTipsP1{
    "RSbasicTipsP1",
    "Take your time and adjust all window positions and sizes as you like. Tablecrate will save the state of "
    "all display types separately and reload it at startup. This even includes hidden table types, selected "
    "grid column or grid column widths.\r\n \r\n"};
// Ends with a break, as P3 to P5 do, so that the next part starts on a new line; RSbasicTipsP6 has
// none, being the last part. A value in a pack needs "*|*" at its end for this.
inline constexpr Message RSbasicTipsP2{
    "RSbasicTipsP2",
    "Here are some tips which might not be obvious:\r\n- Pressing a letter on the table list or grid will "
    "scroll to the first table beginning with this letter\r\n"};
// Quotes the caption of a menu command; it has to match what the menu of the table entry shows,
// also in a translation.
inline constexpr Message RSbasicTipsP3{
    "RSbasicTipsP3",
    "- You can easily import table screenshots. Just play the table, press <Alt>-<Print> to do the "
    "screenshot and in Tablecrate, press the right mouse button on the table entry and select \"Take Over "
    "Screenshot From Clipboard\"\r\n"};
inline constexpr Message RSbasicTipsP4{
    "RSbasicTipsP4",
    "- In Multi Window mode screenshot and flyer will be displayed in the same window. The title of the "
    "window will show you whether there is a flyer or not. Clicking on the screenshot or flyer will switch "
    "between these two images.\r\n"};
inline constexpr Message RSbasicTipsP5{
    "RSbasicTipsP5",
    "- You can sort the grid (only in grid modes of course) by every column by clicking on the column "
    "heading. The first click will sort ascending, another click will sort descending.\r\n"};
inline constexpr Message RSbasicTipsP6{
    "RSbasicTipsP6", "- You can display these tips by selecting the menu item \"Basic Tips\" in Help menu."};
inline constexpr Message RScheckingAllROMs{"RScheckingAllROMs", "Checking all Roms, please wait..."};
inline constexpr Message RScheckingTablecrateDat{"RScheckingTablecrateDat",
                                                 "Checking data base, please wait..."};
inline constexpr Message RScloneOf{"RScloneOf", "Clone Of"};
inline constexpr Message RScompany{"RScompany", "Company: "};
// RScompany2 and RScompany2_info share the key "RScompany2" but not the English text. A pack has
// one value for both, so a translation replaces "Company" and "Company: " alike; without one they
// differ by the colon and the blank.
inline constexpr Message RScompany2{"RScompany2", "Company"};
inline constexpr Message RScompany2_info{"RScompany2", "Company: "};
// The text gives OK and CANCEL their meaning: back to the configuration, or quit. The box that
// shows it needs both buttons in these roles.
inline constexpr Message RSconfigError{
    "RSconfigError",
    "You have to select an executable and at least one directory.\r\nPress OK to return to configuration or "
    "CANCEL to quit Tablecrate."};
inline constexpr Message RSConfigName{"RSConfigName", "Name of Configuration:"};
// Names the places where flyers are used from, among them the directory set in the configuration
// dialog, which RScopyScreenshot does not name for screenshots. A change of these places has to be
// repeated in the two texts.
inline constexpr Message RScopyFlyer{
    "RScopyFlyer",
    "Flyers are only used if they reside in the Flyers directory of Tablecrate installation directory or in "
    "the table directory or in the directory specified in Configuration Dialog. Should the selected flyer be "
    "copied in Tablecrate Flyers directory?"};
inline constexpr Message RScopyScreenshot{
    "RScopyScreenshot",
    "Screenshots are only used if they reside in the Screenshots directory of Tablecrate installation "
    "directory or in the table directory. Should the selected screenshot be copied in Tablecrate "
    "Screenshots directory?"};
inline constexpr Message RSdate{"RSdate", "Date"};
inline constexpr Message RSdeleteFromFav{"RSdeleteFromFav", "Delete from Favourites"};
inline constexpr Message RSeditTableInformation{"RSeditTableInformation", "Edit Table Information"};
inline constexpr Message RSEmailError2{"RSEmailError2", "Error: You have to specify the SMTP server to use!"};
inline constexpr Message RSEmailError3{
    "RSEmailError3",
    "Error: No Port for the SMTP server specified.\r\nUse 25 if you don't know which port to use."};
inline constexpr Message RSEmailError4{"RSEmailError4", "Error: Value in field \"Port\" has to be a number!"};
// Announces a second text: the low level error is to be shown after OK, so the caller has to keep
// it until then.
inline constexpr Message RSerrorSendingEmail{
    "RSerrorSendingEmail",
    "Error sending email.\r\nIs your computer connected to the internet?\r\nPress the OK button and the low "
    "level error message is shown, which might help in finding the problem."};
inline constexpr Message RSfetchingInfo{"RSfetchingInfo",
                                        "Fetching information from VPinMame, please wait..."};
inline constexpr Message RSfileDate{"RSfileDate", "File Date: "};
// Takes one value, the file name, which goes between the quotes. formatText does not search the
// inserted name, so a percent sign in it is kept.
inline constexpr Message RSfileExists{"RSfileExists",
                                      "File \"%s\" exists already!\r\nShould it be overwritten?"};
inline constexpr Message RSfilePath{"RSfilePath", "File Path: "};
// Takes the list of files as its one value and leaves a blank line after it, so that
// RSfilesNotInDataBaseP2, which speaks of "the above list", can follow directly.
inline constexpr Message RSfilesNotInDataBaseP1{"RSfilesNotInDataBaseP1",
                                                "These are files not (yet) in the data base (files newer as "
                                                "the data base are ignored):\r\n\r\n%s\r\n\r\n"};
inline constexpr Message RSfilesNotInDataBaseP2{
    "RSfilesNotInDataBaseP2",
    "Entries you changed yourself are in the above list as well; the remaining ones are the\r\ntable "
    "files the data base does not know yet."};
inline constexpr Message RSflyer{"RSflyer", "Flyer"};
inline constexpr Message RSflyer2{"RSflyer2", "Flyer "};
inline constexpr Message RSflyers{"RSflyers", "Flyers"};
// Forms a pair with RSshowTableType. Each names the action that comes next, not the present state,
// so this one fits while the lists are visible.
inline constexpr Message RShideTableType{"RShideTableType", "Hide Table Type Lists"};
inline constexpr Message RSless{"RSless", "Less <<"};
inline constexpr Message RSmatchingTables{"RSmatchingTables", "Matching tables, please wait"};
inline constexpr Message RSmissingFiles{"RSmissingFiles", "Missing Files"};
inline constexpr Message RSmissingP1{
    "RSmissingP1",
    "The following list shows missing screenshots, flyers or rules for the tables you have.\r\n"};
inline constexpr Message RSmissingP2{
    "RSmissingP2",
    "Missing flyers or rules just mean that there is/was a version of the table available,\r\nwhich provides "
    "these files (so no big deal if they are missing!)"};
inline constexpr Message RSmissingScreenshots{"RSmissingScreenshots", "Missing Screenshots"};
// Unlike RSmissingP1, this text holds the place of its list itself, the "%s" after the blank line.
// It is about the tables in the data base, RSmissingP1 about those the user has.
inline constexpr Message RSmissingScreenshots2{
    "RSmissingScreenshots2",
    "The following list shows screenshots missing in Tablecrate Screenshots directory\r\nfor all tables in "
    "the data base:\r\n\r\n%s"};
inline constexpr Message RSmissingTableInformation{"RSmissingTableInformation", "Missing Table Information"};
inline constexpr Message RSmissingTables{"RSmissingTables", "Missing Tables"};
inline constexpr Message RSmore{"RSmore", "More >>"};
inline constexpr Message RSNameOfConfig{"RSNameOfConfig", "Enter Name of Configuration"};
inline constexpr Message RSNewConfigName{"RSNewConfigName", "New Name of Configuration:"};
// Takes four values: the table in two parts, its type, and the newest versions. formatText fills
// from left to right, so a translation has to keep this order. With "A", "1.2" and "EM" the first
// line reads "For your table A 1.2 of type EM". The blank line at the end separates one table's
// entry from the next.
inline constexpr Message RSnewerVersions{
    "RSnewerVersions",
    "For your table %s %s of type %s\r\nthere exists the following newest version(s):\r\n%s\r\n\r\n"};
inline constexpr Message RSnewerVersions2{"RSnewerVersions2", "Newer Versions"};
// Takes three values: the VP date, the FP date and the finished list. With one value too few the
// last "%s" would be shown as it stands, because formatText leaves markers without a value alone.
inline constexpr Message RSnewerVersionsInfo{
    "RSnewerVersionsInfo",
    "Date of VP data base: %s\r\nDate of FP data base: %s\r\nVersions newer than these dates are not "
    "considered. The following text should give you an idea, for which of your tables are newer versions "
    "available.\r\n\r\n%s"};
inline constexpr Message RSNewNameOfConfig{"RSNewNameOfConfig", "Enter New Name of Configuration"};
// The stars set this apart from a real author name in the same place; RSnoComp, RSnoTableRating,
// RSnoTableType and RSnoTableYear have the same form.
inline constexpr Message RSnoAuthor{"RSnoAuthor", "*No Author Information*"};
inline constexpr Message RSnoAvailSel{"RSnoAvailSel",
                                      "You have to select an entry in the list of available fields first!"};
inline constexpr Message RSnoComp{"RSnoComp", "*No Company Information*"};
inline constexpr Message RSnoConfigSelected{"RSnoConfigSelected", "No configuration selected!"};
inline constexpr Message RSnoDirSel{"RSnoDirSel", "No directory to delete selected!"};
inline constexpr Message RSnoEmail{"RSnoEmail", "No email address given!"};
inline constexpr Message RSnoFileName{
    "RSnoFileName", "You have to specify a file name in the field \"File Name Screenshot\" first!"};
inline constexpr Message RSnoMissingFiles{"RSnoMissingFiles", "No missing files found."};
inline constexpr Message RSnoNewerVersions{"RSnoNewerVersions", "No newer versions found."};
inline constexpr Message RSnoPicture{"RSnoPicture", "No picture in clipboard!"};
// Takes the table and then its version. The break at the end lets several such lines be put one
// after the other, as with RSscreenshotNotFound.
inline constexpr Message RSnoScreenshotEntry{
    "RSnoScreenshotEntry", "No screenshot entry in data base for table %s, version %s!\r\n"};
inline constexpr Message RSnoTableFound{"RSnoTableFound", "No table found!"};
inline constexpr Message RSnoTableInfo{"RSnoTableInfo", "No table information available."};
inline constexpr Message RSnoTableInfo2{"RSnoTableInfo2",
                                        "No table name information, can not use this information."};
inline constexpr Message RSnoTableName{
    "RSnoTableName", "No table name given!\r\nDo you want to delete your table information changes?"};
inline constexpr Message RSnoTableRating{"RSnoTableRating", "*Table Not Yet Rated*"};
inline constexpr Message RSnoTableSel{"RSnoTableSel", "No table selected!"};
inline constexpr Message RSnoTableType{"RSnoTableType", "*No Table Type Information*"};
inline constexpr Message RSnoTableYear{"RSnoTableYear", "*No Table Year Information*"};
inline constexpr Message RSnoTBExport{
    "RSnoTBExport", "You have to put some fields in the list of fields to be exported first!"};
inline constexpr Message RSnoTBExportSel{
    "RSnoTBExportSel", "You have to select an entry in the list of fields to be exported first!"};
// Has a blank on both sides, as it stands between the name of what was not found and the name of
// the table.
inline constexpr Message RSnotfound1{"RSnotfound1", " not found for table "};
inline constexpr Message RSnoWebSite{"RSnoWebSite", "No web site given!"};
inline constexpr Message RSoverwriteFile{"RSoverwriteFile", "Overwrite file?"};
inline constexpr Message RSrating{"RSrating", "R."};
inline constexpr Message RSrating2{"RSrating2", "Rating:"};
inline constexpr Message RSrevision{"RSrevision", " Revision "};
inline constexpr Message RSrom{"RSrom", "ROM"};
inline constexpr Message RSrules{"RSrules", " Rules"};
inline constexpr Message RSrulesfile{"RSrulesfile", "Rules file "};
// RSscreenshot and RSscreenshot1 have the same English but keys of their own; RSscreenshot2 has no
// blank in front and so suits the start of a line.
inline constexpr Message RSscreenshot{"RSscreenshot", " Screenshot "};
inline constexpr Message RSscreenshot1{"RSscreenshot1", " Screenshot "};
inline constexpr Message RSscreenshot2{"RSscreenshot2", "Screenshot "};
// The screenshot comes first and the table second, while RSnoScreenshotEntry starts with the
// table. Swapped values would still give a readable but false line.
inline constexpr Message RSscreenshotNotFound{"RSscreenshotNotFound",
                                              "Screenshot %s not found for table %s!\r\n"};
inline constexpr Message RSselected{"RSselected", "Selected:"};
inline constexpr Message RSselectFlyer1{"RSselectFlyer1", "Select Flyer 1"};
inline constexpr Message RSselectFlyer2{"RSselectFlyer2", "Select Flyer 2"};
inline constexpr Message RSselectFlyer3{"RSselectFlyer3", "Select Flyer 3"};
inline constexpr Message RSselectFPExe{"RSselectFPExe", "Select Future Pinball Executable"};
inline constexpr Message RSselectRules{"RSselectRules", "Select Rules File"};
inline constexpr Message RSselectScreenshot{"RSselectScreenshot", "Select Screenshot"};
inline constexpr Message RSselectTableFirst{"RSselectTableFirst", "You have to select a table first!"};
inline constexpr Message RSselectVPExe{"RSselectVPExe", "Select Visual Pinball Executable"};
// moveFile fills in the source path as it was given and throws the result as EFCantMove, so the
// exception's text is in the language of the pack set at that moment.
inline constexpr Message RSSFCantMove{"RSSFCantMove", "Cannot move file %s"};
inline constexpr Message RSshowTableType{"RSshowTableType", "Show Table Type Lists"};
inline constexpr Message RSsomeBasicTips{"RSsomeBasicTips", "Some Basic Tips"};
inline constexpr Message RSstate{"RSstate", "State"};
inline constexpr Message RSsuccessfullySaved{"RSsuccessfullySaved", "Screenshot \"%s\" successfully saved."};
inline constexpr Message RStable{"RStable", "Table"};
inline constexpr Message RStableName{"RStableName", "Table Name:"};
// formatText takes ready text for its markers, so the count is converted before: "12" gives
// "Tablecrate (12 tables shown)".
inline constexpr Message RStablesShown{"RStablesShown", "Tablecrate (%s tables shown)"};
// "%d" is filled like "%s": the text "7" gives "Matching tables, please wait (7 tables to go)" and
// the blanks at the end. formatText knows no widths, so "%5d" in a translation would stay in the
// text unchanged.
inline constexpr Message RStablesToGo{"RStablesToGo", "Matching tables, please wait (%d tables to go)     "};
inline constexpr Message RStablesYouDontHave{"RStablesYouDontHave",
                                             "These are tables you don't have in current configuration:"};
inline constexpr Message RStestEmailBody{"RStestEmailBody", "Tablecrate email support correctly configured."};
inline constexpr Message RStestEmailSubj{"RStestEmailSubj", "Tablecrate email test"};
inline constexpr Message RStoReturn{
    "RStoReturn",
    "To return to Tablecrate, press right mouse button and select \"Stop Emulation\" on the DMD!"};
inline constexpr Message RStype{"RStype", "Type: "};
inline constexpr Message RStype2{"RStype2", "Type: "};
inline constexpr Message RSversion{"RSversion", "VPinMame Version: "};
inline constexpr Message RSyear{"RSyear", "Year: "};
// RSyear2 and RSyear2_info share one key, as the two company texts do: a pack's value takes the
// place of both "Year" and "Year: ".
inline constexpr Message RSyear2{"RSyear2", "Year"};
inline constexpr Message RSyear2_info{"RSyear2", "Year: "};
// A file filter: a label and its pattern, separated by "|". A translation may change the label but
// has to keep the pattern.
inline constexpr Message RSexeSuffix{"RSexeSuffix", "Executables (*.exe)|*.exe"};
// Every picture the pickers take (kept as JPEG files); the rules' fourth filter is all files.
inline constexpr Message RSjpegSuffix{
    "RSjpegSuffix",
    "Pictures (*.jpg *.jpeg *.png *.webp *.bmp)|*.jpg;*.jpeg;*.png;*.webp;*.bmp|All files (*)|*"};
// Four pairs of label and pattern; patterns within one pair are joined by ";". The order counts,
// as the fourth is the one for all files. In a pack the bracket in "(*)|*" matters: a label ending
// in a bare star would form "*|*", which translateMessage turns into a line break.
inline constexpr Message RSrulesSuffix{
    "RSrulesSuffix",
    "Pictures (*.jpg *.jpeg *.png *.webp *.bmp)|*.jpg;*.jpeg;*.png;*.webp;*.bmp|"
    "RTF files (*.rtf)|*.rtf|Text files (*.txt)|*.txt|All files (*)|*"};

// Messages of our own, beyond the texts above.
inline constexpr Message RSnoWebAddress{
    "RSnoWebAddress", "\"%s\" is not a web address.\r\nOnly http and https addresses are opened."};
// The one message about table files the pass could not read.
inline constexpr Message RSunreadableTables{"RSunreadableTables",
                                            "These table files could not be read and are not in the list:"};
// The one message about files the automatic take-over of table information could not write.
inline constexpr Message RSunwrittenFiles{
    "RSunwrittenFiles",
    "The table information taken from the table files could not be saved in these files:"};
// Configured table directories the pass could not read, one a line with its reason.
inline constexpr Message RSunreadableTableDirs{"RSunreadableTableDirs",
                                               "These table directories could not be read; their tables are "
                                               "not in the list:"};
// Data files that could not be read: said once, and the work goes on without them.
inline constexpr Message RSmatchCacheDropped{
    "RSmatchCacheDropped", "%s\r\nThe match cache has been dropped; the tables are matched afresh."};
// The "%s" stands on a line of its own before the fixed sentence, which tells what the user sees
// as a result. RSuserDatabaseUnreadable and RSconfigurationsUnreadable are built alike.
inline constexpr Message RSfavouritesUnreadable{
    "RSfavouritesUnreadable", "%s\r\nThe tables are shown without these favourites or ratings."};
inline constexpr Message RSuserDatabaseUnreadable{
    "RSuserDatabaseUnreadable",
    "%s\r\nThe tables are shown without the information of your own user database."};
// Says that the list stays as it is, so code that reports this must not go on to empty or rewrite
// it.
inline constexpr Message RSconfigurationsUnreadable{"RSconfigurationsUnreadable",
                                                    "%s\r\nThe list of configurations is left as it is."};
// The configuration dialog: the titles of its directory pickers, and the question after a
// simulator path that cannot be run (first start).
inline constexpr Message RSaddTableDirectory{"RSaddTableDirectory", "Add Table Directory"};
inline constexpr Message RSselectFlyersDirectory{"RSselectFlyersDirectory", "Select Flyers Directory"};
inline constexpr Message RSselectRulesDirectory{"RSselectRulesDirectory", "Select Rules Directory"};
// A yes keeps a path that cannot be run at present, so a stored path is no proof that the program
// exists.
inline constexpr Message RSkeepSimulatorPath{"RSkeepSimulatorPath",
                                             "Keep this path anyway (for a program you install later)?"};
// A table version that is not known ("?" or "-" in the database), where a text names it.
inline constexpr Message RSunknownVersion{"RSunknownVersion", "unknown"};
// The information line of a collection without a table database.
inline constexpr Message RSnoTableDatabase{
    "RSnoTableDatabase", "No table database is installed: the tables are shown by their file names."};
// The end of a text too long for its view.
inline constexpr Message RStextShortened{"RStextShortened", "text shortened"};
// The configuration file and the stored e-mail password.
inline constexpr Message RSconfigKeptAsBackup{"RSconfigKeptAsBackup",
                                              "The configuration file \"%s\" could not be read completely. "
                                              "It has been kept as \"%s\" before being written again."};
// Takes three values in this order: the configuration file, the reason in the brackets and the
// name it was kept under. RSconfigKeptAsBackup, with two values, is for a file read in part; this
// one is for a file from which nothing was taken.
inline constexpr Message RSconfigSetAside{
    "RSconfigSetAside",
    "The configuration file \"%s\" is no configuration this program can "
    "read (%s). It has been kept as \"%s\"; nothing was taken from it, "
    "and it is written again with the settings as they were."};
// Starts in lower case and has no full stop, so that it fits into a longer sentence; a translation
// should keep this form.
inline constexpr Message RSpasswordUnreadable{
    "RSpasswordUnreadable",
    "the e-mail password cannot be read on this account; enter it again in the e-mail settings"};
// Tells the user that the file is unchanged, so it fits only where nothing has been written after
// the failure. The "%s" takes the reason.
inline constexpr Message RSpasswordNotProtected{"RSpasswordNotProtected",
                                                "The e-mail password could not be protected: %s\r\nThe "
                                                "configuration file is left as it is, with the password as "
                                                "an earlier version stored it."};
// Says that the access is already corrected, so it belongs after the change of the file's
// permissions has succeeded. The value is the name of the file.
inline constexpr Message RSsecretKeyOpened{"RSsecretKeyOpened",
                                           "\"%s\" could be read by other users. It is now readable by you "
                                           "alone; if others may have read it, change your "
                                           "e-mail password."};
// A typed field holds the field separator.
inline constexpr Message RSnoBackslash{
    "RSnoBackslash", "The character \"\\\" can not be stored in the table information.\r\nPlease remove it."};
// The same typed into a cell of the administrator's database grid.
inline constexpr Message RSnoBackslashInCell{
    "RSnoBackslashInCell",
    "The character \"\\\" separates the fields of the data base and cannot be typed into a cell."};
// A screenshot name that would leave the screenshot directory.
inline constexpr Message RSnoPlainFileName{
    "RSnoPlainFileName",
    "The screenshot name \"%s\" is not a plain file name.\r\nA file name may not contain \"/\" and may not "
    "be "
    "\".\" or \"..\"; please correct the field \"File Name Screenshot\"."};
// A second window on a program directory where one runs already.
inline constexpr Message RSalreadyRunning{
    "RSalreadyRunning",
    "Tablecrate is already running on the program directory \"%s\".\r\nShould that window be brought to the "
    "front?"};
// Takes no value and asks nothing, unlike RSalreadyRunning: the user has to end the other window
// before a new start.
inline constexpr Message RSrunningDoesNotAnswer{"RSrunningDoesNotAnswer",
                                                "The Tablecrate window that runs on this program directory "
                                                "does not answer. Close it, or end it, and start "
                                                "Tablecrate again."};

// The status line while the CRCs the pass left for later are computed: done, of all.
inline constexpr Message RSchecksumProgress{"RSchecksumProgress", "Checksums: %s of %s tables"};
// Has a key of its own, so that a translation can name what is cancelled.
inline constexpr Message RScancelChecksums{"RScancelChecksums", "Cancel"};

}  // namespace tc::msg
