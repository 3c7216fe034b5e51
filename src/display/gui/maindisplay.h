// The display contract: one of nine presentations of the tables found drives the main
// window's views and the preview through the window's DisplayHost. The base keeps what all
// nine share: the table-type filter, the favourites mark, the settings file's common part,
// the re-selection of the last selected table, and the selection path with the one preview
// component, whose policy (none, panel, separate windows) follows from the display type.
#pragma once

#include <QRect>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "application/collection.h"
#include "core/tabledb.h"
#include "display/gui/tablepreview.h"
#include "display/settings.h"

class QListWidget;
class QWidget;

namespace tc {

struct AppState;
class DisplayHost;

// The pseudo-type of ListBoxShow that stands for all favourite tables.
inline constexpr const char* kFavouriteType = "Favourite";

class TMainDisplay : public TypeListSink {
public:
    // typeNumber: the display type whose settings file and layout this display has (0..8).
    TMainDisplay(AppState& state, DisplayHost& host, int typeNumber);
    ~TMainDisplay() override;
    TMainDisplay(const TMainDisplay&) = delete;
    TMainDisplay& operator=(const TMainDisplay&) = delete;

    // The operations the main window's events and commands call.
    virtual void fillDisplay() = 0;
    void toggleTableTypeLists();
    virtual void toggleFavourite() = 0;
    // Entries of the collection changed in place (a rating, a favourite mark, an edit or a
    // take-over): the rows that show them show the new records, the favourites caption
    // follows the selected table, and a new favourite brings the type "Favourite".
    void showChangedEntries(const std::vector<TableNode*>& entries, EntryFields fields);
    // Reads the type's settings file (or its defaults).
    virtual void loadSettings();
    // Writes the type's settings file.
    virtual void saveSettings();
    // Grouping of the tree types; the others sort by their own means.
    virtual void sortBy(int kind);
    virtual TableNode* selectedEntry() { return nullptr; }
    virtual TableNode* entryAt(int position);

    // The selection changed: the commands on the selected table follow it (enabled when
    // there is a table, the favourites caption), then the preview.
    void selectionChanged();
    // The preview panel's pages (its radio buttons), a click on the panel's flyer and one on
    // the screenshot window's picture.
    void showScreenshot() { preview_.showScreenshot(previewEntry()); }
    void showRules() { preview_.showRules(previewEntry()); }
    void showFlyer() { preview_.showFlyer(previewEntry()); }
    void screenshotClicked() { preview_.screenshotClicked(previewEntry()); }
    void flyerClicked() { preview_.flyerClicked(previewEntry()); }
    // The comma key steps through the preview's pages or pictures.
    bool canCyclePreview() const { return preview_.canCycle(); }
    void cyclePreview() {
        if (canCyclePreview()) preview_.cycle(previewEntry());
    }
    // The collection's lists are about to change: forget every entry kept beside the views
    // (the main window empties the views themselves).
    virtual void dropEntries() {}

    // Adds a table type to ListBoxShow unless one of the two lists holds it already.
    void addTableType(const std::string& type) override;
    // Every type of both lists (a switch to another display type keeps them).
    std::vector<std::string> tableTypes() const;
    // After a switch from another display type, once the settings are read: each of the
    // types known before is shown unless this type's settings hide it.
    void takeOverTableTypes(const std::vector<std::string>& types);
    // The table-type filter of every fill.
    bool isEntryShown(const TableNode* entry) const;
    // Writes the settings file: the common part from the main window, then the type's own
    // values, which the caller has put into values.
    void writeSettings(const std::string& fileName, DisplaySettingsValues values);

    int typeNumber() const { return typeNumber_; }
    DisplayLayout layout() const { return displayLayout(typeNumber_); }
    std::string settingsFileName() const;

    // The key of the table selected when the settings were saved.
    std::string lastSelectedTable;
    // The width the window returns to when the type lists hide (the list and tree types
    // that widen the window for the lists).
    int savedWidth = 0;

    // name + "/" + version + "/" + tabletype.
    static std::string entryKey(const TableNode* entry);
    // Whether a type list holds the text, compared without regard to case.
    static bool listHolds(const QListWidget* list, const std::string& type);
    // Appends a row to a sorted type list.
    static void appendType(QListWidget* list, const std::string& type);

protected:
    // Reads the type's settings file (or its defaults) and applies each value in the
    // order of the file.
    void readSettingsFile();
    // One value of the settings file; the base handles the main window's place, the type
    // lists and their width, the last selected table, the preview panel's width and the
    // separate windows.
    virtual void applySetting(const SettingItem& item);

    // The entry the preview and the favourites caption show: the selected one.
    virtual TableNode* previewEntry() { return selectedEntry(); }
    // Whether the view offers no table to act on; the selection then disables the
    // commands on the selected table.
    virtual bool nothingToSelect() const = 0;
    // Whether a selection sets the commands on the selected table in a type without a
    // preview.
    virtual bool selectionSetsCommandsWithoutPreview() const { return true; }
    // The selection path as a click in the view runs it: a failure is reported, not thrown.
    void selectionChangedAsByClick();

    // Marks or unmarks the entry as a favourite through the collection (every found entry
    // of the same name follows); the rows and captions follow from the collection's news.
    void toggleFavouriteOf(TableNode* entry);
    void setFavouriteCaptions(bool favourite);
    // The rows of these entries show their records again (showChangedEntries).
    virtual void showChangedRows(const std::unordered_set<const TableNode*>& entries, EntryFields fields) {
        (void)entries;
        (void)fields;
    }
    // Enables or disables the favourites and edit button and popup items.
    void setTableCommandsEnabled(bool enabled);

    // Hides the eight sort items and the administrator edit items of the popup menu.
    void hideSortAndEditModeItems();
    // Shows the items an administrator edit mode hid.
    void showItemsOfNormalMode();

    // Changes the given values of a window's outer place (the numbers of the settings
    // file), keeping the others.
    void changePlace(QWidget* window, std::optional<int> left, std::optional<int> top,
                     std::optional<int> width, std::optional<int> height);
    // Whether the window is the main window and the host holds its place.
    bool placeHeld(const QWidget* window) const;

    AppState& state;
    DisplayHost& host;
    TablePreview preview_;

private:
    int typeNumber_;
    // The places given while the settings file is read.
    std::map<QWidget*, QRect> places_;
    bool readingSettings_ = false;
};

// A display type that is its view's display with another preview: the list, tree or grid
// class constructed with the type's number, from which the preview policy, the widening
// of the window and the settings file follow.
template <class ViewDisplay, int TypeNumber>
class TMainDisplayOfType : public ViewDisplay {
public:
    TMainDisplayOfType(AppState& state, DisplayHost& host) : ViewDisplay(state, host, TypeNumber) {}
};

// The administrator edit mode's popup items, hidden outside that mode.
extern const char* const kEditModePopupItems[14];
extern const char* const kSortPopupItems[8];

}  // namespace tc
