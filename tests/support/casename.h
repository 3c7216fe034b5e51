// Names of parameterised test cases made from what each case describes, so that ctest
// lists the same stable names on every run and `ctest -R` can pick one.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tc::test {

// "VP exe, close option" -> "VpExeCloseOption": letters and digits only, each word
// capitalised.
inline std::string caseName(const std::string& description) {
    std::string name;
    bool wordStart = true;
    for (unsigned char c : description) {
        if (std::isalnum(c) && c < 0x80) {
            name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(std::tolower(c));
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name.empty() ? "Unnamed" : name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P of cases with a `what` member.
struct NameByWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.what);
    }
};

}  // namespace tc::test
