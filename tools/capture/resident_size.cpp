/*
 * Reads the process's own memory use from Linux's /proc and prints it on stderr.
 */
#include "tools/capture/resident_size.h"

#include <cstdio>
#include <unistd.h>

namespace vesk::capture {

int64_t residentKilobytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    long long sizePages = 0, residentPages = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &sizePages, &residentPages) == 2;
    std::fclose(statm);
    if (!read) return -1;
    // The kernel counts in pages; with 4096-byte pages each is 4 kB, so 45000 pages make 180000.
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

void reportResident(const char* when) {
    std::fprintf(stderr, "vesk-capture: resident %lld kB %s\n", static_cast<long long>(residentKilobytes()), when);
}

}  // namespace vesk::capture
