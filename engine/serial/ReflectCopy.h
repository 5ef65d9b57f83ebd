// Copies every listed field of one record into another of the same type, through its field list, so copies of
// data assets (which cannot be copied as objects) never miss a field that is added later.
#pragma once

#include "engine/serial/Reflect.h"

#include <cstddef>
#include <vector>

namespace Engine {

template <Reflected T> void CopyReflectedFields(const T& from, T& to) {
    std::vector<const void*> source;
    from.Reflect([&](const char*, const auto& field) { source.push_back(&field); });
    std::size_t i = 0;
    to.Reflect([&](const char*, auto& field) {
        using F = std::remove_reference_t<decltype(field)>;
        field = *static_cast<const F*>(source[i++]);
    });
}

}  // namespace Engine
