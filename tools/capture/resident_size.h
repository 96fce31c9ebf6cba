// The process's resident size, for vesk-capture --resident: what the soak tabulates after loading
// and at the end of a run.
#pragma once

#include <cstdint>

namespace vesk::capture {

// Resident kilobytes from /proc/self/statm; -1 where it cannot be read.
int64_t residentKilobytes();

// "vesk-capture: resident 184320 kB after loading" on stderr; `when` is the part after the size.
void reportResident(const char* when);

}  // namespace vesk::capture
