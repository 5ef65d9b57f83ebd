// Test helper: encodes small PNG pictures, so the asset tests make their own fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace TestImage {

// PNG bytes of a width x height RGBA8 picture (rows from the top).
inline std::string Png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

// A picture filled with one colour.
inline std::string Png(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {r, g, b, a});
    return Png(width, height, px);
}

}  // namespace TestImage
