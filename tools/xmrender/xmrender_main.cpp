// xmrender [--plain|--show] [--seed N] IN.xm OUT.wav: renders an XM module to a 16-bit stereo
// 44.1 kHz WAV with the project's own player and mixer, ending at the frame at which it ends.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/offline_render.h"
#include "music/voice.h"
#include "music/xm_loader.h"
#include "tools/xmrender/module_bytes.h"
#include "tools/wav/wav_file.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: xmrender [--plain|--show] [--seed N] IN.xm OUT.wav\n"
                 "  --plain   follow the order table once (default)\n"
                 "  --show    the presentation's random arrangement and vibratos, ending where it ends\n"
                 "  --seed N  the clock seconds the show's first row seeds its generator with (default 0)\n");
    return 2;
}

bool readFile(const char* path, std::vector<uint8_t>& bytes, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reason = "read error";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    vesk::RenderOptions options;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plain") {
            options.mode = vesk::ArrangementMode::Plain;
        } else if (arg == "--show") {
            options.mode = vesk::ArrangementMode::Show;
        } else if (arg == "--seed" && i + 1 < argc) {
            // Any calendar second a 64-bit clock gives; the first row seeds with its low 32 bits.
            // An empty value or one past 64 bits is refused, not read as 0 or the largest value.
            const char* text = argv[++i];
            char* end = nullptr;
            errno = 0;
            options.seed = std::strtoll(text, &end, 10);
            if (!*text || *end != '\0' || errno == ERANGE) return usage();
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage();
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.size() != 2) return usage();

    // Everything that can refuse the input happens before the output file exists.
    std::vector<uint8_t> bytes;
    std::string reason;
    vesk::Module* module = nullptr;
    if (readFile(paths[0], bytes, reason)) module = vesk::loadModuleBytes(bytes, reason);
    if (!module) {
        std::fprintf(stderr, "xmrender: %s: cannot load: %s\n", paths[0], reason.c_str());
        return 1;
    }

    vesk::WavFile wav;
    if (!wav.open(paths[1], vesk::OUTPUT_RATE)) {
        std::fprintf(stderr, "xmrender: %s: cannot create: %s\n", paths[1], std::strerror(errno));
        vesk::destroyModule(module);
        return 1;
    }
    const uint64_t frames = vesk::renderModule(
        *module, options,
        [&](const int16_t* pcm, size_t count, vesk::SegmentPosition) { return wav.write(pcm, count); },
        [](double seconds, int order, int row) {
            std::fprintf(stderr, "\rxmrender: %6.1f s  order %3d  row %3d", seconds, order, row);
        });
    vesk::destroyModule(module);
    if (!wav.close()) {
        std::fprintf(stderr, "\nxmrender: %s: write failed\n", paths[1]);
        std::remove(paths[1]);
        return 1;
    }
    std::fprintf(stderr, "\rxmrender: %s: %.2f s written\n", paths[1], static_cast<double>(frames) / vesk::OUTPUT_RATE);
    return 0;
}
