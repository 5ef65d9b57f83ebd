// WAV decoding: formats, sizes and damaged files.
#include "engine/assets/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

void Put16(std::string& s, std::uint16_t v) { s.append({char(v & 0xFF), char(v >> 8)}); }
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// A RIFF WAVE file with a plain fmt chunk, an unrelated chunk (which readers must skip) and the data.
std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const std::string& data) {
    std::string fmt;
    Put16(fmt, format);
    Put16(fmt, channels);
    Put32(fmt, rate);
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, std::uint16_t(channels * bits / 8));
    Put16(fmt, bits);
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, std::uint32_t(fmt.size()));
    body += fmt;
    body += "LIST";
    Put32(body, 3);
    body += std::string("abc") + '\0';  // odd size, padded
    body += "data";
    Put32(body, std::uint32_t(data.size()));
    body += data;
    std::string out = "RIFF";
    Put32(out, std::uint32_t(body.size()));
    return out + body;
}

}  // namespace

TEST(AudioClip, Decodes16BitStereo) {
    std::string data;
    for (std::int16_t v : {std::int16_t(0), std::int16_t(16384), std::int16_t(-32768), std::int16_t(32767)})
        Put16(data, std::uint16_t(v));
    std::string error;
    auto clip = AudioClip::FromWavBytes(Wav(1, 2, 22050, 16, data), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_EQ(clip->samples, 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 22050.0f);
    ASSERT_EQ(clip->data.size(), 4u);
    EXPECT_FLOAT_EQ(clip->data[0], 0.0f);
    EXPECT_FLOAT_EQ(clip->data[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->data[2], -1.0f);
    EXPECT_NEAR(clip->data[3], 1.0f, 1e-4);
}

TEST(AudioClip, DecodesOtherSampleFormats) {
    float f = -0.25f;
    std::string floatData(4, '\0');
    std::memcpy(floatData.data(), &f, 4);
    struct Case {
        const char* what;
        std::uint16_t format, bits;
        std::string data;
        float first;
    };
    const std::vector<Case> cases = {
        {"8-bit unsigned", 1, 8, std::string(1, char(192)), 0.5f},
        {"24-bit", 1, 24, std::string("\x00\x00\xC0", 3), -0.5f},
        {"32-bit int", 1, 32, std::string("\x00\x00\x00\x40", 4), 0.5f},
        {"32-bit float", 3, 32, floatData, -0.25f},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::FromWavBytes(Wav(c.format, 1, 8000, c.bits, c.data), error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        ASSERT_EQ(clip->samples, 1) << c.what;
        EXPECT_FLOAT_EQ(clip->data[0], c.first) << c.what;
    }
}

TEST(AudioClip, RefusesDamagedOrUnsupportedFiles) {
    std::string good = Wav(1, 1, 8000, 16, std::string(200, '\0'));
    std::string noData = good.substr(0, good.size() - 208);  // ends after the LIST chunk
    std::string badRate = good;
    std::memset(badRate.data() + 24, 0, 4);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not a WAV"},
        {"RIFF\x04\0\0\0AVI ", "not a WAV"},
        {good.substr(0, good.size() - 50), "runs past the end"},
        {noData, "no data chunk"},
        {Wav(2, 1, 8000, 4, "ab"), "not PCM"},  // ADPCM
        {Wav(1, 1, 8000, 12, "ab"), "bits per sample"},
        {Wav(1, 0, 8000, 16, ""), "channels"},
        {badRate, "sample rate"},
        {Wav(1, 2, 8000, 16, "abc"), "middle of a sample"},
    };
    for (const auto& [bytes, expected] : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWavBytes(bytes, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << "got: " << error;
    }
}

// Clips promise samples in [-1, 1]: a float file's loud, infinite or NaN samples must not reach the mixer.
TEST(AudioClip, FloatSamplesAreClampedAndNonFiniteOnesSilenced) {
    const std::vector<std::pair<float, float>> cases = {
        {0.5f, 0.5f},
        {1.0f, 1.0f},
        {7.5f, 1.0f},
        {-3.0f, -1.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::max(), 1.0f},
    };
    std::string data;
    for (const auto& c : cases) {
        char raw[4];
        std::memcpy(raw, &c.first, 4);
        data.append(raw, 4);
    }
    std::string error;
    auto clip = AudioClip::FromWavBytes(Wav(3, 1, 8000, 32, data), error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->data.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(clip->data[i], cases[i].second) << "sample " << i;
}

// Header fields that disagree with the file are a damaged or hostile file, refused by name.
TEST(AudioClip, RefusesHeadersWhoseSizesDisagreeWithTheFile) {
    std::string good = Wav(1, 1, 8000, 16, std::string(200, '\0'));
    std::string error;
    ASSERT_TRUE(AudioClip::FromWavBytes(good, error)) << error;
    std::string longer = good + std::string(64, '\0');  // trailing bytes the RIFF size leaves out
    std::string claimsMore = good;
    claimsMore[5] = char(claimsMore[5] + 1);  // 256 bytes more than there are
    std::string badByteRate = good;
    badByteRate[28] = char(badByteRate[28] + 1);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {longer, "the RIFF header says the file has 256 bytes, but it has 320"},
        {claimsMore, "the RIFF header says the file has 512 bytes, but it has 256"},
        {badByteRate, "bytes per second do not match"},
    };
    for (const auto& [bytes, expected] : cases) {
        error.clear();
        EXPECT_FALSE(AudioClip::FromWavBytes(bytes, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << "got: " << error;
    }
}
