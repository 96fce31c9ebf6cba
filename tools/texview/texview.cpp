// texview: runs the embedded texture programs (or one program file) with the presentation's
// interpreter and writes every texture as raw RGBA or PNG.
//   texview --raw DIR                   sets 0, 1, 2, 4 as setS_I.rgba and the base textures
//   texview --png DIR                   the same as PNG (alpha forced opaque)
//   texview --program FILE --png DIR    one program into a fresh layer set, as program_I.png
#include "texgen/base_textures.h"
#include "texgen/interpreter.h"
#include "texgen/layers.h"
#include "texgen/texture_programs.h"
#include "tools/texview/png_writer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vesk;

// Parses the command line into one set of options, then either runs the embedded programs and
// dumps their sets plus the base textures, or runs a single program file on newly made layers.
// Both routes send each texture through the same function, which picks the extension and the
// writer from the chosen format. The first texture that cannot be written ends the run with exit
// code 1; a bad command line gives 2.
enum class Format { Raw, Png };

struct Options {
    Format format = Format::Png;
    std::string directory;
    std::string programFile;
};

int usage() {
    std::fprintf(stderr,
                 "usage: texview --raw DIR | --png DIR | --program FILE (--png|--raw) DIR\n"
                 "  writes the textures of sets 0, 1, 2 and 4 and the three base textures,\n"
                 "  or the eight textures a program file makes in a fresh layer set\n");
    return 2;
}

// Options may come in any order, and a repeated one overrides the earlier value. A format option
// is required, so --program FILE alone is rejected.
bool parse(int argc, char** argv, Options& options) {
    bool haveFormat = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Without a following argument the option matches neither branch and ends in the return
        // below. The value is taken as it stands, even if it begins with dashes.
        if ((arg == "--raw" || arg == "--png") && i + 1 < argc) {
            options.format = arg == "--raw" ? Format::Raw : Format::Png;
            options.directory = argv[++i];
            haveFormat = true;
        } else if (arg == "--program" && i + 1 < argc) {
            options.programFile = argv[++i];
        } else {
            return false;
        }
    }
    return haveFormat;
}

// Joins the path from its parts: directory out, name set4_0 and the raw format give
// out/set4_0.rgba. The directory must already exist, since opening a file does not create it.
bool writeTexture(const Options& options, const std::string& name, const Texture& texture) {
    const std::string path = options.directory + "/" + name + (options.format == Format::Raw ? ".rgba" : ".png");
    const bool ok = options.format == Format::Raw
                        ? texview::writeRaw(path, texture.pixels, texture.width, texture.height)
                        : texview::writePng(path, texture.pixels, texture.width, texture.height);
    if (!ok) std::fprintf(stderr, "texview: cannot write %s\n", path.c_str());
    return ok;
}

int writeEmbedded(const Options& options) {
    TextureWorkspace workspace = createTextureWorkspace();
    executeEmbeddedPrograms(*workspace.layers, workspace.sets);
    const auto& sets = workspace.sets;
    // The list yields set numbers, which serve both as the index into the sets and as part of the
    // file name, so names keep the set's own number and not its position in the list.
    for (int setIndex : programTargetSet) {
        for (int i = 0; i < TextureSet::size; ++i) {
            const std::string name = "set" + std::to_string(setIndex) + "_" + std::to_string(i);
            if (!writeTexture(options, name, sets[static_cast<size_t>(setIndex)]->textures[static_cast<size_t>(i)])) return 1;
        }
    }
    const BaseTextures base = computeBaseTextures();
    if (!writeTexture(options, "base_glow", *base.glow) || !writeTexture(options, "base_bandedDisc", *base.bandedDisc) ||
        !writeTexture(options, "base_ring", *base.ring)) {
        return 1;
    }
    return 0;
}

int writeProgram(const Options& options) {
    std::ifstream file(options.programFile, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "texview: cannot read %s\n", options.programFile.c_str());
        return 1;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> program((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto layers = std::make_unique<LayerSet>();
    auto set = std::make_unique<TextureSet>();
    // Gives every texture its square pixel storage before the program runs and the loop below
    // reads the pixels.
    for (Texture& texture : set->textures) texture.allocate(textureSetSize, textureSetSize);
    executeTextureProgram(program.data(), static_cast<uint32_t>(program.size()), *layers, *set);
    for (int i = 0; i < TextureSet::size; ++i) {
        if (!writeTexture(options, "program_" + std::to_string(i), set->textures[static_cast<size_t>(i)])) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return usage();
    return options.programFile.empty() ? writeEmbedded(options) : writeProgram(options);
}
