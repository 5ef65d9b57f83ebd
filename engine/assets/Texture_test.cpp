// PNG and JPEG decoding into RGBA8 textures.
#include "engine/assets/Texture.h"

#include "testing/engine/TestImage.h"

#include <gtest/gtest.h>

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
