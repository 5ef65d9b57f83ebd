// The projector's own material copy.
#include "engine/render/DecalProjector.h"

namespace Engine {

Material* DecalProjector::material() {
    if (!sharedMaterial) return nullptr;
    if (!instance_ || copiedFrom_ != sharedMaterial) {
        auto copy = std::make_shared<Material>();
        copy->name = sharedMaterial->name + " (Instance)";
        copy->shader = sharedMaterial->shader;
        copy->color = sharedMaterial->color;
        copy->floats = sharedMaterial->floats;
        copy->colors = sharedMaterial->colors;
        copy->textures = sharedMaterial->textures;
        instance_ = std::move(copy);
        copiedFrom_ = sharedMaterial;
    }
    return instance_.get();
}

}  // namespace Engine
