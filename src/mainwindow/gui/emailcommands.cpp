/*
 * Adds the rating action to two menus and connects the e-mail dialogs to the windows that open
 * them. The connections are callbacks stored in the configuration dialog, the table information
 * dialog and the action, so the windows and the state they refer to must outlive them. A confirmed
 * rating is written through the collection, whose observers then update what is shown.
 */
#include "mainwindow/gui/emailcommands.h"

#include <QAction>
#include <QMenu>

#include "application/appstate.h"
#include "configuration/gui/formconfig.h"
#include "core/tabledb.h"
#include "core/text.h"
#include "display/gui/maindisplay.h"
#include "email/gui/formconfigemail.h"
#include "email/gui/formsendemail.h"
#include "email/gui/formtablerating.h"
#include "email/rating.h"
#include "mainwindow/gui/formmain.h"
#include "tablefiles/gui/formtableinfo.h"

namespace tc {

namespace {

// One action in both menus: before "Start Table" in the popup menu, at the top of "Extra".
QAction* addRateTableItem(TFormMain& main) {
    auto* action = new QAction(QStringLiteral("Rate Table..."), main.popupMenu());
    action->setObjectName(QStringLiteral("menuItemRateTable"));
    main.insertPopupItem(action, "menuItemStartTable");
    if (QMenu* extraMenu = main.extraMenu()) {
        // Inserting before a null action appends, so an empty menu gets the item too.
        const QList<QAction*> extra = extraMenu->actions();
        extraMenu->insertAction(extra.isEmpty() ? nullptr : extra.first(), action);
    }
    return action;
}

}  // namespace

void rateSelectedTable(AppState& state, TFormMain& main, TFormTableRating& dialog) {
    TMainDisplay* display = main.display();
    // No display and no selected table both end here without a message.
    TableNode* entry = display ? display->selectedEntry() : nullptr;
    if (!entry) return;
    const std::optional<int> rating = dialog.rateTable(*entry);
    // An empty result means that the dialog gave no rating, and the old one stays.
    if (!rating) return;
    // The views and the ratings file follow the collection.
    state.collection.setRating(*entry, *rating);
}

void installEmailCommands(AppState& state, TFormMain& main, TFormConfig& config, TFormTableInfo& info,
                          const EmailWindows& windows) {
    // Copied out as pointers because the callbacks outlive this call and must not refer to the
    // EmailWindows struct, which may be a temporary.
    TFormConfigEmail* configEmail = &windows.configEmail;
    TFormSendEmail* sendEmail = &windows.sendEmail;
    TFormTableRating* tableRating = &windows.tableRating;

    config.setEmailSettingsOpener([configEmail] {
        configEmail->show();
        configEmail->raise();
        configEmail->activateWindow();
    });
    info.sendEmail = [sendEmail](const std::string& recipient, const std::string& subject) {
        // The dialog's texts are stored bytes; sending takes UTF-8.
        sendEmail->openSendEmail(displayText(recipient), displayText(subject), std::string());
    };
    QAction* rate = addRateTableItem(main);
    // The main window is the connection's context, so the connection ends with it; failures while
    // rating are shown in a message.
    QObject::connect(rate, &QAction::triggered, &main, [&state, &main, tableRating] {
        TFormMain::reportFailures([&] { rateSelectedTable(state, main, *tableRating); });
    });
}

}  // namespace tc
