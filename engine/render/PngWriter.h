// PNG encoding of RGBA8 pictures, for screenshots and baked images.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

class PngWriter {
public:
    // rgba holds width * height * 4 bytes, rows from the top down. Empty for bad sizes.
    static std::string Encode(int width, int height, const std::uint8_t* rgba);
    // Writes the file through a temporary beside it, so a failed write leaves no half picture. False, with the
    // reason in error, when it cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error);

private:
    PngWriter() = delete;
};

}  // namespace Engine
