/*
 * Finds a table file among the collection's two lists and either launches it or makes it the
 * display's selected table, and routes the requests of later program starts into the same
 * function. Playing works without a list entry, while selecting needs both an entry and a display.
 * A request that arrives before the first start-up is done waits in afterStartUp, because the
 * lists and the display are not ready until then.
 */
#include "mainwindow/gui/commandlinetable.h"

#include <sys/stat.h>

#include "application/appstate.h"
#include "core/text.h"
#include "display/gui/maindisplay.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "mainwindow/tablelauncher.h"
#include "platform/gui/singleinstance.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// The same file, also when reached through another path (a link, "..").
bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    // Device and inode together identify a file; when stat fails for either path, only equal
    // strings count as the same file.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

TableNode* foundEntry(AppState& state, const std::string& tablePath) {
    for (TableList* list : {&state.vpTables, &state.fpTables})
        for (TableNode* node = list->first(); node; node = node->next)
            if (sameFile(node->info.filepath, tablePath)) return node;
    return nullptr;
}

}  // namespace

void openCommandLineTable(Application& application, const std::string& tablePath, bool play) {
    TFormMain& form = *application.formMain;
    TableNode* entry = foundEntry(application.state, tablePath);
    if (play) {
        // A file outside both lists is launched with an empty name.
        application.tableLauncher->launchTable(tablePath,
                                               entry ? displayText(entry->info.name) : std::string());
        return;
    }
    TMainDisplay* display = form.display();
    if (!entry || !display) {
        prompts().message(PromptKind::Information, "",
                          "The table file " + tablePath +
                              " is not in the table directories of this configuration. Add its directory in "
                              "System > Configuration to see it here.",
                          PromptButtons::Ok);
        return;
    }
    // Set before the filling, which rebuilds the rows and takes the selection from this key.
    display->lastSelectedTable = TMainDisplay::entryKey(entry);
    display->fillDisplay();
}

void answerOtherStarts(SingleWindowInstance& instance, Application& application) {
    QObject::connect(&instance, &SingleWindowInstance::activationRequested, application.formMain,
                     [&application] { bringWindowToFront(application.formMain); });
    // Queued: the request is answered outside the socket's own handler.
    QObject::connect(
        &instance, &SingleWindowInstance::tableRequested, application.formMain,
        [&application](const QByteArray& path, bool play) {
            bringWindowToFront(application.formMain);
            const std::string tablePath = path.toStdString();
            if (application.startedUp()) {
                openCommandLineTable(application, tablePath, play);
                return;
            }
            // Chained rather than replaced: with two requests during the start-up, the first table
            // is opened, then the second, both after whatever was set earlier.
            std::function<void()> before = std::move(application.afterStartUp);
            application.afterStartUp = [&application, before, tablePath, play] {
                if (before) before();
                openCommandLineTable(application, tablePath, play);
            };
        },
        Qt::QueuedConnection);
}

}  // namespace tc
