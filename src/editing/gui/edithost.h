// What the edit dialog needs of the main window: the current display and its views, where a
// save puts the changed name, authors, year, company and type into the shown row, node or
// item; the list's click, which shows the saved table's preview again; and the progress
// window of the pass after a delete. The main window implements it.
#pragma once

namespace tc {

class ProgressSink;
class TMainDisplay;
struct DisplayViews;

class EditHost {
public:
    virtual ~EditHost() = default;
    // The current display; null before the start-up sequence made one.
    virtual TMainDisplay* display() const = 0;
    virtual DisplayViews views() const = 0;
    // The list view's click: the selected table's preview in the list displays.
    virtual void ListBoxClick() = 0;
    virtual ProgressSink& progress() = 0;
};

}  // namespace tc
