/*
 * Tries output paths by really opening a file there; the folder check ends with the file check on
 * a probe name.
 */
#include "tools/capture/output_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vesk::capture {

bool prepareOutputDir(const std::string& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        *error = "vesk-capture: " + dir + ": cannot create the folder" + (ec ? ": " + ec.message() : "");
        return false;
    }
    return checkWritableFile(dir + "/.vesk-capture-probe", error);
}

bool checkWritableFile(const std::string& path, std::string* error) {
    const bool existed = std::filesystem::exists(path);
    // Append mode creates a missing file but keeps the contents of an existing one; only a file
    // that was not there before is removed again below.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        *error = "vesk-capture: " + path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    if (!existed) std::remove(path.c_str());
    return true;
}

}  // namespace vesk::capture
