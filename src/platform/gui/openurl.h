// Web pages, mail addresses and the help file open in the user's own programs.
#pragma once

#include <string>

namespace tc {

// Opens a web address (or "mailto:" address) with the desktop's default program. False
// when the desktop could not open it.
bool openUrl(const std::string& url);

// Opens a new mail to the address in the user's mail program.
bool openMail(const std::string& address, const std::string& subject = "");

// The HTML form of a help file: the help file's path with its extension replaced by
// ".html" ("/prog/TABLECRATE.HLP" -> "/prog/TABLECRATE.html").
std::string helpHtmlPath(const std::string& helpFile);

// Opens the help file's HTML form at the topic (an anchor, e.g. "introduction"); a missing
// file, and a desktop without a web browser to show it, are reported in an error box
// naming the file.
bool openHelp(const std::string& helpFile, const std::string& topic = "introduction");

}  // namespace tc
