// xmbench: writes the 32-channel benchmark module (8 patterns of about 1.5 s each unless told), the
// module bench/mix_vs_libxmp.sh renders with xmrender and with libxmp.
// Usage: xmbench --write-busy OUT.xm [PATTERNS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "busy_module.h"
#include "music/xm_writer.h"

int main(int argc, char** argv) {
    if ((argc != 3 && argc != 4) || std::strcmp(argv[1], "--write-busy") != 0) {
        std::fprintf(stderr, "usage: xmbench --write-busy OUT.xm [PATTERNS]\n");
        return 2;
    }
    const int patterns = argc == 4 ? std::atoi(argv[3]) : 8;
    if (patterns < 1 || patterns > 255) return 2;
    const std::vector<uint8_t> bytes = vesk::xmw::writeXm(vesk::bench::busySong(patterns));
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
