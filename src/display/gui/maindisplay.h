// The display contract: one of nine presentations of the tables found drives the main
// window's views and preview. The virtual operations stand in slot order; the base keeps
// the table-type filter, the favourites mark, the settings file's common part and the
// re-selection of the last selected table.
#pragma once

#include <QRect>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/tabledb.h"
#include "display/settings.h"

class QListWidget;
class QWidget;

namespace tc {

struct AppState;
class TFormMain;

// The pseudo-type of ListBoxShow that stands for all favourite tables.
inline constexpr const char* kFavouriteType = "Favourite";

class TMainDisplay : public TypeListSink {
public:
    // typeNumber: the display type whose settings file this display uses (0..8).
    TMainDisplay(AppState& state, TFormMain& form, int typeNumber);
    ~TMainDisplay() override;
    TMainDisplay(const TMainDisplay&) = delete;
    TMainDisplay& operator=(const TMainDisplay&) = delete;

    // Slots 0-16.
    virtual void showScreenshot() {}
    virtual void showRules() {}
    virtual void showFlyer() {}
    virtual void fillDisplay() = 0;
    virtual void toggleTableTypeLists() = 0;
    virtual void toggleFavourite() = 0;
    virtual void updateRating(const std::string& name, const std::string& tabletype, int rating);
    virtual void loadSettings() = 0;
    virtual void saveSettings() = 0;
    virtual void selectionChanged() {}
    virtual void screenshotClicked() {}
    virtual void flyerClicked() {}
    virtual void sortBy(int kind);
    virtual TableNode* selectedEntry() { return nullptr; }
    virtual TableNode* entryAt(int position);
    virtual bool canCyclePreview() = 0;
    virtual void cyclePreview() = 0;
    // The collection's lists are about to change: forget every entry kept beside the views
    // (the main window empties the views themselves).
    virtual void dropEntries() {}

    // Adds a table type to ListBoxShow unless one of the two lists holds it already.
    void addTableType(const std::string& type) override;
    // The table-type filter of every fill.
    bool isEntryShown(const TableNode* entry) const;
    // Writes the settings file: the common part from the main window, then the type's own
    // values, which the caller has put into values.
    void writeSettings(const std::string& fileName, DisplaySettingsValues values);

    int typeNumber() const { return typeNumber_; }
    std::string settingsFileName() const;

    // The key of the table selected when the settings were saved.
    std::string lastSelectedTable;
    // Position in the preview picture cycle.
    std::uint8_t pictureIndex = 0;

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
    // lists, the last selected table, the preview panel's width and the separate windows.
    virtual void applySetting(const SettingItem& item);

    // Toggles the table-type lists; widen: the simple list and tree types widen a narrow
    // window to 392 pixels and return it to savedWidth.
    void toggleTypeLists(bool widen, int& savedWidth);
    // Marks or unmarks the entry as a favourite as the list and grid types do: captions,
    // the "Favourite" type, the favourites file, and every found entry of the same name.
    void toggleFavouriteOf(TableNode* entry);
    void setFavouriteCaptions(bool favourite);
    // Enables or disables the favourites and edit button and popup items.
    void setTableCommandsEnabled(bool enabled);

    // Shows exactly one of the three views.
    void showView(QWidget* view);
    // Hides the eight sort items and the administrator edit items of the popup menu.
    void hideSortAndEditModeItems();
    // The preview controls back into PanelRight (a multi-window display may have moved
    // them into the separate windows).
    void putPreviewControlsBack();
    // The screenshot picture into the screenshot window, the rules picture and text into
    // the rules window.
    void movePreviewToSeparateWindows();
    void hideSeparateWindows();

    // Changes the given values of a window's outer place (the numbers of the settings
    // file), keeping the others.
    void changePlace(QWidget* window, std::optional<int> left, std::optional<int> top, std::optional<int> width,
                     std::optional<int> height);

    AppState& state;
    TFormMain& form;

private:
    int typeNumber_;
    // The places given while the settings file is read.
    std::map<QWidget*, QRect> places_;
    bool readingSettings_ = false;
};

// The administrator edit mode's popup items, hidden outside that mode.
extern const char* const kEditModePopupItems[14];
extern const char* const kSortPopupItems[8];

}  // namespace tc
