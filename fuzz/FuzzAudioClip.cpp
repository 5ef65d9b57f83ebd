// Sounds: WAV bytes into float samples, which clips promise to keep in [-1, 1].
#include "engine/assets/AudioClip.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

// Feeds raw bytes to the WAV reader and checks both outcomes: a refusal needs a reason, and an
// accepted clip needs consistent data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = Engine::AudioClip::FromWavBytes(Fuzz::Bytes(data, size), error);
    if (!clip) {
        if (error.empty()) Fuzz::Fail("a refused sound gave no reason");
        return 0;
    }
    // The sample count is per channel: 100 samples in 2 channels need 200 floats.
    if (clip->data.size() != std::size_t(clip->samples) * std::size_t(clip->channels))
        Fuzz::Fail("a sound's sample count does not match its frames");
    // The range test is negated so that NaN, which fails both comparisons, is caught too.
    for (float s : clip->data)
        if (!(s >= -1.0f && s <= 1.0f)) Fuzz::Fail("a sample outside [-1, 1]");
    return 0;
}
