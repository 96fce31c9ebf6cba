// An XM file held in memory, loaded through the in-memory module source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "music/module.h"

namespace vesk {

// Loads an XM file from memory; null with `reason` set when it cannot be played. The module source is
// left installed, with no bytes behind it.
Module* loadModuleBytes(const std::vector<uint8_t>& bytes, std::string& reason);

}  // namespace vesk
