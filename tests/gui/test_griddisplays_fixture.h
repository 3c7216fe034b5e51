// The real application on a temporary program directory, with found tables put straight
// into its lists (real table files and real pictures on disk), for the display tests. The
// main window stays hidden (showing it runs the start-up sequence, which would load the
// lists anew); mouse and key events reach its views all the same, which place their rows
// and headings without being shown.
#pragma once

// Tables are described with designated initializers naming only the fields that matter;
// the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <QImage>
#include <QListWidget>
#include <memory>
#include <string>

#include "application/appstate.h"
#include "display/gui/maindisplay.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

namespace tc::test {

struct TableSpec {
    std::string name;
    std::string version;
    std::string authors = "?";
    std::string year = "?";
    std::string company = "?";
    std::string tabletype = "?";
    std::string filedate = "2020-01-01";
    std::uint8_t rating = 255;
    std::uint8_t favourite = 0;
    bool fp = false;
    std::string file;  // file name below "tables/"; name + ".vpt" when empty
};

class DisplayFixture {
public:
    TempDir dir;
    ScriptedPrompts prompts;
    PromptsScope scope{prompts};
    std::unique_ptr<Application> app;

    DisplayFixture() { app = std::make_unique<Application>(dir.path(), std::vector<std::string>{}); }

    AppState& state() { return app->state; }
    TFormMain& form() { return *app->formMain; }
    TMainDisplay* display() { return form().display(); }

    TableNode* add(const TableSpec& table) {
        auto* node = new TableNode;
        TableRecord& info = node->info;
        info.name = table.name;
        info.version = table.version;
        info.authors = table.authors;
        info.year = table.year;
        info.company = table.company;
        info.tabletype = table.tabletype;
        info.filedate = table.filedate;
        info.rating = table.rating;
        info.favourite = table.favourite;
        info.family = table.fp ? Family::FuturePinball : Family::VisualPinball;
        const std::string file = table.file.empty() ? table.name + (table.fp ? ".fpt" : ".vpt") : table.file;
        info.filepath = dir.write("tables/" + file, "table " + table.name);
        info.searchname = "$0000000" + std::to_string(state().vpTables.size() + state().fpTables.size());
        (table.fp ? state().fpTables : state().vpTables).pushBack(node);
        return node;
    }

    // A small real JPEG picture.
    std::string picture(const std::string& relative, Qt::GlobalColor colour = Qt::red) {
        const std::string full = dir.write(relative, "");
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        image.save(QString::fromStdString(full), "JPG");
        return full;
    }

    // Makes the display of the type as the start-up sequence does (without matching: the
    // lists are already there), puts the found types into the Show list and fills it.
    TMainDisplay* show(int type, bool fill = true) {
        state().displayType = type;
        app->createDisplay(type);
        for (TableList* list : {&state().vpTables, &state().fpTables})
            for (const TableRecord& info : *list) display()->addTableType(info.tabletype);
        if (fill) display()->fillDisplay();
        return display();
    }

    std::vector<std::string> messages() const { return prompts.messages(); }
};

}  // namespace tc::test
