// One running program over a collection, started as the program starts it (the window
// shown, then the start-up sequence), with prompts and modal windows that never block; and
// the texts of a list's rows.
#pragma once

#include <QListWidget>
#include <QStringList>
#include <string>
#include <vector>

#include "gui/helpers/collection.h"
#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "support/scriptedprompts.h"

namespace tc::test {

struct RunningProgram {
    explicit RunningProgram(Collection& collection, std::vector<std::string> arguments = {})
        : scope(prompts), app(collection.program(), std::move(arguments)) {
        app.formMain->show();
        app.FormShow();
    }
    TFormMain& form() { return *app.formMain; }
    ScriptedPrompts prompts;
    PromptsScope scope;
    ModalAnswers modal;
    Application app;
};

inline QStringList listRows(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

}  // namespace tc::test
