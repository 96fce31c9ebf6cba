// A folder of the test's own in the temporary folder, removed with everything in it when the test
// ends: two runs of the suite on one machine never write the same file.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace vesk::test {

class ScratchDir {
public:
    // `label` names the folder (vesk-LABEL-XXXXXX) so that one left behind by a crash says whose it is.
    explicit ScratchDir(const std::string& label = "test") {
        std::string pattern = ::testing::TempDir() + "vesk-" + label + "-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
        EXPECT_FALSE(path.empty()) << "cannot make a folder like " << pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // A file name inside the folder.
    std::string file(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

}  // namespace vesk::test
