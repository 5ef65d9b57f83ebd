// Test helper: encodes small PNG and JPEG pictures, so the asset tests make their own fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestImage {

// PNG bytes of a width x height RGBA8 picture (rows from the top).
std::string Png(int width, int height, const std::vector<std::uint8_t>& rgba);

// A picture filled with one colour.
std::string Png(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

// JPEG bytes of a width x height RGB8 picture at the given quality (1 to 100).
std::string Jpg(int width, int height, const std::vector<std::uint8_t>& rgb, int quality);

}  // namespace TestImage
