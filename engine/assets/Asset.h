// Base of every loaded asset (templates, data assets, texts, textures, clips, meshes, materials, scenes).
// Assets are shared: std::shared_ptr<Asset>; unloading a bundle keeps assets already handed out.
#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace Engine {

class Asset : public Object {
public:
    std::string name;
    // The asset kind as written in bundle.json ("Text", "Texture", "Template", a data asset's type name, ...).
    virtual std::string TypeName() const = 0;
    // Called when the bundle it came from is unloaded together with its loaded objects: Refs to the asset read
    // as null from then on, while shared owners keep valid memory.
    void MarkUnloaded() { MarkDestroyed(); }
};

using AssetPtr = std::shared_ptr<Asset>;

template <class T>
std::shared_ptr<T> AssetCast(const AssetPtr& a) {
    return std::dynamic_pointer_cast<T>(a);
}

}  // namespace Engine
