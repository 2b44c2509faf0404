// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of the test's own for the tests of saving: made before each test, removed after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class SaveFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string name = testing::TempDir() + "zelvaro-save-XXXXXX";
        ASSERT_NE(::mkdtemp(&name[0]), nullptr);
        // Its real name, as the kernel gives it back for an open file.
        folder_ = std::filesystem::canonical(name).string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Path(const std::string &name) const { return folder_ + "/" + name; }

    static void Write(const std::string &path, const std::string &bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The names in a folder, sorted; the test's own folder when none is given.
    std::vector<std::string> Entries(const std::string &folder = {}) const {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(folder.empty() ? folder_ : folder))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder_;
};
