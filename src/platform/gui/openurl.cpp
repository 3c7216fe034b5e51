/*
 * Hands web addresses, mail addresses and help pages to the desktop through QDesktopServices and
 * reports its yes or no as a bool. An empty address is refused before the desktop is asked. Only
 * the help path shows error boxes itself; callers of the other two must act on false.
 */
#include "platform/gui/openurl.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

#include "core/fileops.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

bool openUrl(const std::string& url) {
    if (url.empty()) return false;
    return QDesktopServices::openUrl(QUrl::fromUserInput(qStringFromUtf8(url)));
}

bool openMail(const std::string& address, const std::string& subject) {
    if (address.empty()) return false;
    QUrl url;
    url.setScheme("mailto");
    url.setPath(qStringFromUtf8(address));
    if (!subject.empty()) {
        QUrlQuery query;
        query.addQueryItem("subject", qStringFromUtf8(subject));
        url.setQuery(query);
    }
    return QDesktopServices::openUrl(url);
}

std::string helpHtmlPath(const std::string& helpFile) {
    std::string::size_type slash = helpFile.rfind('/');
    std::string::size_type dot = helpFile.rfind('.');
    // A dot counts only after the last slash: "/a.b/help" has its dot at 2 and slash at 4, so it
    // stays whole and becomes "/a.b/help.html".
    std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                           ? helpFile.substr(0, dot)
                           : helpFile;
    return base + ".html";
}

bool openHelp(const std::string& helpFile, const std::string& topic) {
    const std::string path = helpHtmlPath(helpFile);
    if (!fileExists(path)) {
        prompts().error("The help file \"" + displayText(path) +
                        "\" was not found.\r\n"
                        "It is delivered beside the program; reinstalling Tablecrate brings it back.");
        return false;
    }
    // The topic is set apart from the path, so a "#" in a directory name is not taken for the
    // start of the anchor.
    QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!topic.empty()) url.setFragment(qStringFromUtf8(topic));
    if (QDesktopServices::openUrl(url)) return true;
    prompts().error("No web browser could be started to show the help page \"" + displayText(path) +
                    "\".\r\n"
                    "Open that file in a web browser, or install a browser and make it the desktop's default "
                    "(xdg-settings set default-web-browser).");
    return false;
}

}  // namespace tc
