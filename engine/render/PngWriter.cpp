// PNG encoding through stb_image_write, kept private to this file.
#include "engine/render/PngWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace Engine {

// Encodes the whole picture in memory before Write touches the disk. An empty string is the sign
// of failure, which Write turns into an error text. Write then fills a temporary file and renames
// it to the final path, removing the temporary when writing or renaming fails.
std::string PngWriter::Encode(int width, int height, const std::uint8_t* rgba) {
    std::string out;
    if (width < 1 || height < 1 || width > 32768 || height > 32768 || !rgba) return out;
    // The callback appends the encoded bytes to out; the stride of width * 4 means rows have no
    // padding.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, width, height, 4, rgba, width * 4);
    return out;
}

bool PngWriter::Write(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error) {
    const std::string png = Encode(width, height, rgba);
    if (png.empty()) {
        error = "cannot encode a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
        return false;
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write '" + temp + "'";
            return false;
        }
        f.write(png.data(), static_cast<std::streamsize>(png.size()));
        // Flushing pushes buffered bytes out now, so a failure shows in the check below and not
        // unseen when the stream closes.
        f.flush();
        if (!f) {
            error = "cannot write '" + temp + "' (disk full?)";
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The stream's scope has ended, so the file is closed before it is renamed.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built first because remove overwrites ec.
        error = "cannot rename '" + temp + "' to '" + path + "': " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace Engine
