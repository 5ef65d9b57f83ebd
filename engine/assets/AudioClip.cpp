// RIFF WAVE reader: finds the format and data chunks and converts the samples to floats.
#include "engine/assets/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine {

namespace {

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

float Sample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        std::uint32_t u = U32(p);
        float f;
        std::memcpy(&f, &u, sizeof f);
        // Clips promise samples in [-1, 1]; a file's NaN or infinity would poison every mix it reaches.
        if (!std::isfinite(f)) return 0.0f;
        return std::clamp(f, -1.0f, 1.0f);
    }
    switch (bits) {
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                                       std::uint32_t(p[2]) << 24) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string_view bytes, std::string& error) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF WAVE header)";
        return nullptr;
    }

    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0, byteRate = 0;
    const unsigned char* samples = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    while (pos + 8 <= n) {
        const unsigned char* chunk = b + pos;
        std::size_t size = U32(chunk + 4);
        if (size > n - pos - 8) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end of the file";
            return nullptr;
        }
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = "the fmt chunk is too short";
                return nullptr;
            }
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            byteRate = U32(body + 8);
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its sub-format GUID.
            if (format == kExtensible) {
                if (size < 40) {
                    error = "the extensible fmt chunk is too short";
                    return nullptr;
                }
                format = U16(body + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = body;
            dataSize = size;
        }
        pos += 8 + size + (size & 1);  // chunks are padded to an even size
    }

    if (!haveFormat) {
        error = "no fmt chunk";
        return nullptr;
    }
    if (!samples) {
        error = "no data chunk";
        return nullptr;
    }
    bool isFloat = format == kFloat;
    if (format != kPcm && !isFloat) {
        error = "sample format " + std::to_string(format) + " is not PCM or float";
        return nullptr;
    }
    bool bitsOk = isFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) {
        error = std::to_string(bits) + " bits per sample is not supported";
        return nullptr;
    }
    if (channels < 1 || channels > 8) {
        error = std::to_string(channels) + " channels is not supported (1 to 8)";
        return nullptr;
    }
    if (rate < 1 || rate > 384000) {
        error = "sample rate " + std::to_string(rate) + " is out of range";
        return nullptr;
    }
    const std::size_t bytesPerSample = bits / 8;
    if (blockAlign != bytesPerSample * channels) {
        error = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + " bits";
        return nullptr;
    }
    if (byteRate != std::uint64_t(rate) * blockAlign) {
        error = "the fmt chunk's " + std::to_string(byteRate) + " bytes per second do not match " +
                std::to_string(rate) + " frames of " + std::to_string(blockAlign) + " bytes";
        return nullptr;
    }
    // The RIFF header's size must be the file's (a writer may leave out the last chunk's padding byte).
    const std::uint64_t riffSize = std::uint64_t(U32(b + 4)) + 8;
    if (riffSize != n && riffSize != std::uint64_t(n) + 1) {
        error = "the RIFF header says the file has " + std::to_string(riffSize) + " bytes, but it has " + std::to_string(n);
        return nullptr;
    }
    if (dataSize % blockAlign != 0) {
        error = "the data chunk ends in the middle of a sample";
        return nullptr;
    }

    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->frequency = static_cast<int>(rate);
    std::size_t frames = dataSize / blockAlign;
    if (frames > static_cast<std::size_t>(INT32_MAX)) {
        error = "the sound is too long";
        return nullptr;
    }
    clip->samples = static_cast<int>(frames);
    std::size_t count = frames * channels;
    clip->data.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        clip->data[i] = Sample(samples + i * bytesPerSample, bits, isFloat);
    return clip;
}

}  // namespace Engine
