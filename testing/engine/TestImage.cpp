/*
 * Encodes raw pixels in memory with stb_image_write, compiled into this source with static
 * linkage, and gathers the bytes in a string.
 */
#include "testing/engine/TestImage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace TestImage {

namespace {
// The encoder may deliver a picture in several pieces, so each is added to the end.
void Append(void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); }
}  // namespace

std::string Png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::string out;
    // Rows are tightly packed: a 4 x 2 picture needs 4 * 2 * 4 = 32 bytes.
    stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::string Png(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {r, g, b, a});
    return Png(width, height, px);
}

std::string Jpg(int width, int height, const std::vector<std::uint8_t>& rgb, int quality) {
    std::string out;
    stbi_write_jpg_to_func(Append, &out, width, height, 3, rgb.data(), quality);
    return out;
}

}  // namespace TestImage
