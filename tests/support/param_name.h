// Names for parameterised cases that are named by a folder or a file: each
// character that GoogleTest does not allow in a name becomes an underscore.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace keldrim::testing {

inline std::string paramNameOf(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

}  // namespace keldrim::testing
