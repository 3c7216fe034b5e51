/*
 * Ties the window's edit, information and screenshot commands to the two dialogs. The selected
 * entry is looked up when a command is triggered, not when it is connected, and each command runs
 * inside reportFailures. The handlers hold references to the dialogs, so these must live as long
 * as the commands can be used.
 */
#include "mainwindow/gui/tablecommands.h"

#include <QAction>
#include <QMenu>

#include "display/gui/maindisplay.h"
#include "editing/gui/formedit.h"
#include "mainwindow/gui/formmain.h"
#include "tablefiles/gui/formtableinfo.h"
#include "tablefiles/gui/imageconvert_qt.h"

namespace tc {

namespace {

QAction* addPopupItem(TFormMain& main, const char* name, const char* caption) {
    // An item that already has this name is handed back as it is, with its caption and place
    // unchanged.
    if (QAction* existing = main.popupItem(name)) return existing;
    auto* action = new QAction(QString::fromUtf8(caption), main.popupMenu());
    action->setObjectName(QString::fromLatin1(name));
    // After "Show Table Type Lists", before the sort items.
    main.insertPopupItem(action, "menuItemSortbyAuthors");
    return action;
}

}  // namespace

void installTableInformationCommands(TFormMain& main, TFormEdit& edit, TFormTableInfo& info) {
    installQtImageConverter();

    main.setEditHandler(
        [&edit](TableNode* entry) { TFormMain::reportFailures([&] { edit.openEditDialog(entry, false); }); });

    QAction* getInformation = addPopupItem(main, "menuItemGetTableInformation", "Get Table Information...");
    QObject::connect(getInformation, &QAction::triggered, &main, [&main, &info] {
        TFormMain::reportFailures([&] {
            TMainDisplay* display = main.display();
            // Without a display or a selection nothing is read; the screenshot command below
            // passes null on to the edit dialog instead.
            if (TableNode* entry = display ? display->selectedEntry() : nullptr)
                info.readTableInformation(entry, false);
        });
    });
    QAction* screenshot =
        addPopupItem(main, "takeOverScreenshotFromClipboard", "Take Over Screenshot From Clipboard");
    QObject::connect(screenshot, &QAction::triggered, &main, [&main, &edit] {
        TFormMain::reportFailures([&] {
            TMainDisplay* display = main.display();
            edit.takeOverScreenshotFromClipboardClick(display ? display->selectedEntry() : nullptr);
        });
    });
}

}  // namespace tc
