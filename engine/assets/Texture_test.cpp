// PNG and JPEG decoding into RGBA8 textures.
#include "engine/assets/Texture.h"

#include "testing/engine/TestImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <zlib.h>

using namespace Engine;

TEST(Texture, DecodesPngPixelsTopRowFirst) {
    // 2 x 2: red, green / blue, half-transparent white.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string error;
    auto tex = Texture::FromImageBytes(TestImage::Png(2, 2, px), error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->width, 2);
    EXPECT_EQ(tex->height, 2);
    EXPECT_EQ(tex->pixels, px);
    EXPECT_EQ(tex->TypeName(), "Texture");
}

TEST(Texture, DecodesJpeg) {
    std::vector<std::uint8_t> rgb(8 * 8 * 3, 200);
    const std::string jpeg = TestImage::Jpg(8, 8, rgb, 90);
    std::string error;
    auto tex = Texture::FromImageBytes(jpeg, error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->width, 8);
    ASSERT_EQ(tex->pixels.size(), 8u * 8u * 4u);
    EXPECT_NEAR(tex->pixels[0], 200, 3);  // lossy
    EXPECT_EQ(tex->pixels[3], 255);       // opaque alpha added
}

TEST(Texture, RefusesBytesThatAreNoPicture) {
    std::string png = TestImage::Png(4, 4, 1, 2, 3);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"garbage", "this is not a picture at all"},
        {"truncated", png.substr(0, png.size() / 2)},
    };
    for (const auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(Texture::FromImageBytes(bytes, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

namespace {

// One PNG chunk with its length and checksum.
std::string PngChunk(const char* type, const std::string& body) {
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::string typed = std::string(type, 4) + body;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return be32(static_cast<std::uint32_t>(body.size())) + typed + be32(static_cast<std::uint32_t>(crc));
}

// A tiny PNG whose header claims width x height pixels at the given depth and colour type.
std::string ClaimingPng(std::uint32_t width, std::uint32_t height, char depth, char colour) {
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::string ihdr = be32(width) + be32(height) + std::string{depth, colour, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) +
           PngChunk("IDAT", std::string("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01\x00", 11)) + PngChunk("IEND", "");
}

// A JPEG made by libjpeg itself, progressive or not.
std::string Jpeg(int width, int height, bool progressive) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>(x * 16);
            row[x * 3 + 1] = 100;
            row[x * 3 + 2] = static_cast<unsigned char>(y * 16);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    free(out);
    return bytes;
}

}  // namespace

// Headers are checked against the limits before any pixel memory is taken: a 68-byte file must not ask for
// gigabytes, and the limits are settings.
TEST(Texture, RefusesPicturesLargerThanTheLimitsBeforeDecoding) {
    TextureLimits::Reset();
    std::string huge = ClaimingPng(16384, 16384, 16, 6);  // 16-bit RGBA: 2 GiB of samples
    EXPECT_EQ(huge.size(), 68u);
    std::string error;
    EXPECT_FALSE(Texture::FromImageBytes(huge, error));
    EXPECT_NE(error.find("16384 x 16384 pixels, more than"), std::string::npos) << error;

    std::string small = TestImage::Png(4, 4, 1, 2, 3);
    ASSERT_TRUE(Texture::FromImageBytes(small, error)) << error;
    const std::vector<std::pair<const char*, TextureLimits>> cases = {
        {"width", {3, 100, 1000}},
        {"height", {100, 3, 1000}},
        {"total", {100, 100, 15}},
    };
    for (const auto& [what, limits] : cases) {
        TextureLimits::Set(limits);
        error.clear();
        EXPECT_FALSE(Texture::FromImageBytes(small, error)) << what;
        EXPECT_NE(error.find("4 x 4 pixels, more than"), std::string::npos) << what << ": " << error;
        EXPECT_FALSE(Texture::FromImageBytes(Jpeg(4, 4, false), error)) << what;
    }
    TextureLimits::Reset();
}

// Progressive JPEGs decode like baseline ones; damaged ones are refused, never shown from memory that was not
// decoded.
TEST(Texture, DecodesProgressiveJpegAndRefusesDamagedOnes) {
    std::string error;
    for (bool progressive : {false, true}) {
        std::string jpeg = Jpeg(16, 8, progressive);
        auto tex = Texture::FromImageBytes(jpeg, error);
        ASSERT_TRUE(tex) << error;
        EXPECT_EQ(tex->width, 16);
        EXPECT_EQ(tex->height, 8);
        EXPECT_NEAR(tex->pixels[4 * 15], 240, 12);  // red grows left to right
        EXPECT_NEAR(tex->pixels[4 * 15 + 1], 100, 12);
        EXPECT_EQ(tex->pixels[3], 255);
        for (std::size_t cut : {jpeg.size() / 2, jpeg.size() - 2, std::size_t(20)}) {
            error.clear();
            EXPECT_FALSE(Texture::FromImageBytes(jpeg.substr(0, cut), error)) << progressive << " cut at " << cut;
            EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
        }
    }
}
