#pragma once
// A temporary folder of the running test's own, named after the process and
// the test, so that tests run side by side never share one. It is made
// empty; the test removes it when it ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace lobex::test {

inline std::filesystem::path freshTestFolder(const std::string& prefix)
{
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/')
            c = '-';
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace lobex::test
