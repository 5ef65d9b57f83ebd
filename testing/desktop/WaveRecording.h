// Sound tests hear the game through OpenAL Soft's file-writing output: a config file in a temporary folder picks
// that driver (plain stereo speakers, 16-bit, 44.1 kHz, no head-related filtering) and names the wave file it
// writes; the file is complete once the device has closed, and is read back here as stereo frames.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace TestSupport {

struct StereoRecording {
    int rate = 0;
    std::vector<float> left, right;

    std::size_t frames() const { return left.size(); }
    // Root mean square of a channel over [from, to) seconds, clipped to the recording.
    static float Rms(const std::vector<float>& ch, int rate, float from, float to) {
        const auto a = static_cast<std::size_t>(std::max(0.0f, from) * static_cast<float>(rate));
        const auto b = std::min(ch.size(), static_cast<std::size_t>(std::max(0.0f, to) * static_cast<float>(rate)));
        if (b <= a) return 0.0f;
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(ch[i]) * ch[i];
        return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
    }
    float LeftRms(float from, float to) const { return Rms(left, rate, from, to); }
    float RightRms(float from, float to) const { return Rms(right, rate, from, to); }
    float Rms(float from, float to) const { return std::max(LeftRms(from, to), RightRms(from, to)); }
    // Seconds to the first sample louder than the threshold on either channel, or -1 when there is none.
    float Onset(float threshold = 0.01f) const {
        for (std::size_t i = 0; i < frames(); ++i)
            if (std::abs(left[i]) > threshold || std::abs(right[i]) > threshold)
                return static_cast<float>(i) / static_cast<float>(rate);
        return -1.0f;
    }
    // Upward zero crossings a second of the left channel over [from, to): the pitch of a pure tone.
    float Frequency(float from, float to) const {
        const auto a = static_cast<std::size_t>(std::max(0.0f, from) * static_cast<float>(rate));
        const auto b = std::min(frames(), static_cast<std::size_t>(to * static_cast<float>(rate)));
        int crossings = 0;
        for (std::size_t i = a + 1; i < b; ++i)
            if (left[i - 1] < 0.0f && left[i] >= 0.0f) ++crossings;
        return b > a ? static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(b - a) : 0.0f;
    }
};

// Writes the config into the folder and points OpenAL Soft at it. OpenAL reads its configuration once per
// process, on its first use, so this must come before the first device opens; later devices reuse the file.
inline std::string UseWaveOutput(const std::filesystem::path& folder) {
    const std::string wav = (folder / "heard.wav").string();
    const std::string conf = (folder / "alsoft.conf").string();
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                           "hrtf = false\nstereo-mode = speakers\n[wave]\nfile = "
                        << wav << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return wav;
}

// Reads a RIFF WAVE file of 16-bit or 32-bit float samples (plain or extensible format) into stereo frames; a
// mono file gives both channels the same samples. False when the file is not one.
inline bool ReadStereoWave(const std::string& path, StereoRecording& out) {
    std::ifstream f(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                     (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    unsigned format = 0, channels = 0, bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            format = u16(body);
            channels = u16(body + 2);
            out.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE && body + 26 <= bytes.size()) format = u16(body + 24);
        } else if (id == "data") {
            // A file whose writer did not finish says 0 or too much: take what is there.
            if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;
            if (channels == 0 || (bits != 16 && bits != 32)) return false;
            const std::size_t step = bits / 8;
            const std::size_t n = size / (step * channels);
            out.left.resize(n);
            out.right.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                for (unsigned c = 0; c < std::min(channels, 2u); ++c) {
                    const std::size_t p = body + (i * channels + c) * step;
                    float v = 0.0f;
                    if (bits == 16) {
                        v = static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f;
                    } else if (format == 3) {
                        const std::uint32_t raw = u32(p);
                        std::memcpy(&v, &raw, 4);
                    } else {
                        v = static_cast<float>(static_cast<std::int32_t>(u32(p))) / 2147483648.0f;
                    }
                    (c == 0 ? out.left : out.right)[i] = v;
                    if (channels == 1) out.right[i] = v;
                }
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace TestSupport
