// The window test classes share one test program; each class runs in a process of its own
// (one ctest entry each): gui_tests TestMainWindow [Qt Test options].
//
// A test file ends with TABLECRATE_GUI_TEST(TestClass) where a program of its own would
// have QTEST_MAIN(TestClass).
#pragma once

#include <QObject>
#include <memory>

namespace tc::test {

using GuiTestFactory = std::unique_ptr<QObject> (*)();

// Makes the class known to the test program's main under its name; true.
bool registerGuiTest(const char* className, GuiTestFactory factory);

}  // namespace tc::test

#define TABLECRATE_GUI_TEST(TestClass)                                                           \
    namespace {                                                                                  \
    const bool registered##TestClass = ::tc::test::registerGuiTest(                              \
        #TestClass, []() -> std::unique_ptr<QObject> { return std::make_unique<TestClass>(); }); \
    }
