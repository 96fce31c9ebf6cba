// Texture and TextureSet: square blocks of 32-bit pixels in main memory (low byte red, then green,
// blue, alpha) with the GL name of their uploaded copy. Uploading lives in texture_upload.h.
#pragma once

#include <array>
#include <cstdint>

namespace vesk {

constexpr uint32_t opaqueBlack = 0xFF000000u;

struct Texture {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t glName = 0;          // 0 until uploaded
    uint32_t* pixels = nullptr;   // width * height words, row 0 first

    Texture() = default;
    // Copies width * height words from `source`; the caller keeps `source`.
    Texture(int32_t width, int32_t height, const uint32_t* source);
    // Opaque black.
    Texture(int32_t width, int32_t height);
    // The presentation never destroys its textures; tests and tools do.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Gives an empty texture an opaque black block; a texture that already has a size or
    // pixels is left untouched.
    void allocate(int32_t width, int32_t height);

    // Creates the GL texture from `pixels` (see upload(Texture&) in texture_upload.h); defined in
    // vesk_texgen_gl, so only code that links GL can call it.
    void upload();
};

// The eight textures one texture program fills.
struct TextureSet {
    static constexpr int size = 8;
    std::array<Texture, size> textures;
};

}  // namespace vesk
