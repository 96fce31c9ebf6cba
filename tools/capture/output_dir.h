// The capture's output folder: made when missing, and tried for writing before any work starts.
#pragma once

#include <string>

namespace vesk::capture {

// Creates `dir` (and its parents) when missing and checks that a file can be written in it.
// False with `error` set to one line otherwise.
bool prepareOutputDir(const std::string& dir, std::string* error);

// Checks that `path` can be created (the file is left out of the way again). False with `error`.
bool checkWritableFile(const std::string& path, std::string* error);

}  // namespace vesk::capture
