// A sound decoded from a WAV file: crew voices, music, effects.
#pragma once

#include "engine/assets/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip : public Asset {
public:
    int channels = 0;
    int frequency = 0;  // samples per second per channel
    int samples = 0;    // samples per channel
    // channels * samples values in [-1, 1], interleaved.
    std::vector<float> data;

    float length() const { return frequency > 0 ? static_cast<float>(samples) / static_cast<float>(frequency) : 0.0f; }

    std::string TypeName() const override { return "AudioClip"; }

    // Decodes a RIFF WAVE file holding integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples. On failure
    // returns null and says why in error; it never logs, so it can run on a loader thread.
    static std::shared_ptr<AudioClip> FromWavBytes(std::string_view bytes, std::string& error);
};

}  // namespace Engine
