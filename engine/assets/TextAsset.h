// A text asset: localization tables, descriptions, any text file shipped in a bundle or the data folder.
#pragma once

#include "engine/assets/Asset.h"

#include <string>

namespace Engine {

class TextAsset : public Asset {
public:
    // The bytes of the file as they are (UTF-8 for our content).
    std::string text;

    std::string TypeName() const override { return "Text"; }
};

}  // namespace Engine
