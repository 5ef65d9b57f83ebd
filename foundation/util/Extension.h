// Shuffling of sequences (spawn candidates and the like).
#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Halvorn::Core {

class Extension {
public:
    // The elements in a random order: each gets a fresh random non-negative key and the sequence is ordered
    // by key; equal keys keep their original order.
    template <class T> static std::vector<T> Randomize(const std::vector<T>& source) {
        std::vector<std::pair<int, std::size_t>> keys;
        keys.reserve(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) keys.emplace_back(NextKey(), i);
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(source.size());
        for (const auto& k : keys) out.push_back(source[k.second]);
        return out;
    }

private:
    static int NextKey();
};

}  // namespace Halvorn::Core
