// A picture decoded to RGBA8 pixels: vehicle images, decals, thumbnails, material textures.
#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, rows from the top of the picture down, as they are stored in the file.
    std::vector<std::uint8_t> pixels;

    std::string TypeName() const override { return "Texture"; }

    // Decodes PNG or JPEG bytes (bundle entries, decal files, downloaded thumbnails). On failure returns null
    // and says why in error; it never logs, so it can run on a loader thread.
    static std::shared_ptr<Texture> FromImageBytes(std::string_view bytes, std::string& error);
};

}  // namespace Engine
