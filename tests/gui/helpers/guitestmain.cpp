// The main of the window test program: runs the one test class named by its first argument
// as QTEST_MAIN would, with the rest of the arguments for Qt Test.
#include <QApplication>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "gui/helpers/guitest.h"

namespace tc::test {

namespace {

std::map<std::string, GuiTestFactory>& registeredTests() {
    static std::map<std::string, GuiTestFactory> tests;
    return tests;
}

}  // namespace

bool registerGuiTest(const char* className, GuiTestFactory factory) {
    registeredTests().emplace(className, factory);
    return true;
}

}  // namespace tc::test

int main(int argc, char** argv) {
    const auto& tests = tc::test::registeredTests();
    const auto test = argc >= 2 ? tests.find(argv[1]) : tests.end();
    if (test == tests.end()) {
        std::fprintf(stderr, "Usage: %s TEST_CLASS [Qt Test options]\nTest classes:\n", argv[0]);
        for (const auto& known : tests) std::fprintf(stderr, "  %s\n", known.first.c_str());
        return 2;
    }
    // The class's name is no option of Qt Test's.
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    argv[--argc] = nullptr;
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    std::unique_ptr<QObject> object = test->second();
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(object.get(), argc, argv);
}
