// songgen OUT.xm: writes the presentation's song.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "music/xm_writer.h"
#include "tools/songgen/song_patterns.h"

// Builds the whole song in memory, patches the module name into the finished bytes and only then
// opens the output, so a wrong argument count leaves an existing file untouched.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: songgen OUT.xm\n");
        return 2;
    }
    std::vector<uint8_t> bytes = vesk::xmw::writeXm(vesk::songgen::buildSong());
    // The module name: 20 bytes after the 17-byte signature, zero-padded.
    const char title[] = "vesk";
    std::fill(bytes.begin() + 17, bytes.begin() + 37, 0);
    std::copy(title, title + sizeof title - 1, bytes.begin() + 17);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    // Kept in a variable so the file gets closed after a short write too; fclose can itself fail
    // while flushing buffered bytes.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "songgen: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
