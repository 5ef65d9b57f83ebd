// PNG and JPEG decoding through stb_image, kept private to this file.
#include "engine/assets/Texture.h"

#include <cstring>

// Pictures larger than this are refused before any pixel memory is taken, so a garbage header cannot ask
// for gigabytes.
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace Engine {

std::shared_ptr<Texture> Texture::FromImageBytes(std::string_view bytes, std::string& error) {
    if (bytes.empty()) {
        error = "the picture is empty";
        return nullptr;
    }
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "the picture is too large";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    stbi_uc* decoded = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!decoded) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable PNG or JPEG picture (") + (why ? why : "unknown reason") + ")";
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->pixels.assign(decoded, decoded + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(decoded);
    return tex;
}

}  // namespace Engine
