// Very long texts in the window: a rules file without line breaks shown in a text view
// like the main window's rules view, and a configuration name of megabytes in a list, on
// the offscreen platform. Each figure is the best of three: reading, bounding and laying out.
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <QTextEdit>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/rulestext.h"
#include "platform/gui/qtext.h"
#include "timing.h"

namespace {

std::string writeFile(const std::string& directory, const std::string& name, const std::string& content) {
    const std::string path = directory + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    char pattern[] = "/tmp/tablecrate-bench-XXXXXX";
    const std::string directory = ::mkdtemp(pattern);
    std::string words;
    while (words.size() < (4u << 20)) words += "light the lanes ";
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"rules: 64 kB on one line", std::string(64 << 10, 'x')},
        {"rules: 1 MB on one line", std::string(1 << 20, 'x')},
        {"rules: 10 MB on one line", std::string(10 << 20, 'x')},
        {"rules: 4 MB of words on one line", words},
    };
    QTextEdit view;
    view.resize(400, 600);
    view.show();
    for (const Case& c : cases) {
        const std::string path = writeFile(directory, "rules.txt", c.content);
        const double ms = tc::bench::best(3, [&] {
            view.clear();
            view.setPlainText(QString::fromStdString(tc::loadRulesText(path).text));
            QApplication::processEvents();
            view.repaint();
        });
        tc::bench::report(c.what, ms, 300);
    }
    QListWidget list;
    list.resize(400, 300);
    list.show();
    const std::string name(10 << 20, 'n');
    const double ms = tc::bench::best(3, [&] {
        list.clear();
        list.addItem(tc::qStringFromStoredOneLine(name));
        QApplication::processEvents();
        list.repaint();
    });
    tc::bench::report("configuration name of 10 MB in a list", ms, 300);
    std::remove((directory + "/rules.txt").c_str());
    ::rmdir(directory.c_str());
    return 0;
}
