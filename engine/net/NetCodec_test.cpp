// The value encodings byte for byte, and the reader refusing every short or malformed value.
#include "engine/net/NetCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace Engine::Net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One value with its exact wire bytes; why is added to a failed check to tell which range edge
// broke.
struct PackedCase {
    std::uint64_t value;
    Bytes bytes;
    const char* why;
};

// Values 0 to 240 are the byte itself. Lead bytes 0xF1 to 0xF8 take one more byte, as 240 + 256 *
// (lead - 0xF1) + next: 0xF8 0xFF is 240 + 1792 + 255 = 2287. Lead 0xF9 adds 2288 to a 16-bit
// number sent high byte first, so it ends at 2288 + 65535 = 67823. From 0xFA on, lead - 0xF7 is
// the number of little-endian bytes that follow: three for 0xFA, eight for 0xFF.
TEST(NetCodec, PackedUnsignedRangeEdges) {
    const PackedCase cases[] = {
        {0, {0x00}, "smallest"},
        {240, {0xF0}, "last one-byte value"},
        {241, {0xF1, 0x01}, "first two-byte value"},
        {2287, {0xF8, 0xFF}, "last two-byte value"},
        {2288, {0xF9, 0x00, 0x00}, "first three-byte value"},
        {67823, {0xF9, 0xFF, 0xFF}, "last three-byte value, high byte first"},
        {67824, {0xFA, 0xF0, 0x08, 0x01}, "first length-byte value, little-endian"},
        {0xFFFFFF, {0xFA, 0xFF, 0xFF, 0xFF}, "last 3-byte form"},
        {0x1000000, {0xFB, 0x00, 0x00, 0x00, 0x01}, "first 4-byte form"},
        {0xFFFFFFFFull, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}, "last 4-byte form"},
        {0x100000000ull, {0xFC, 0, 0, 0, 0, 1}, "first 5-byte form"},
        {0xFFFFFFFFFFull, {0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "last 5-byte form"},
        {0x10000000000ull, {0xFD, 0, 0, 0, 0, 0, 1}, "first 6-byte form"},
        {0x1000000000000ull, {0xFE, 0, 0, 0, 0, 0, 0, 1}, "first 7-byte form"},
        {0x100000000000000ull, {0xFF, 0, 0, 0, 0, 0, 0, 0, 1}, "first 8-byte form"},
        {~0ull, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "largest"},
    };
    for (const auto& c : cases) {
        NetWriter w;
        w.WritePackedUInt64(c.value);
        EXPECT_EQ(w.bytes(), c.bytes) << c.why;
        // The reader gets the expected bytes, not the writer's output, so that matching mistakes
        // in the two cannot cancel out.
        NetReader r(c.bytes);
        EXPECT_EQ(r.ReadPackedUInt64(), c.value) << c.why;
        // AtEnd proves the reader took exactly this encoding; a byte too few or too many would
        // shift the next field of a message.
        EXPECT_TRUE(r.ok() && r.AtEnd()) << c.why;
    }
}

// The sign moves into the lowest bit before packing: n >= 0 becomes 2n and n < 0 becomes -2n - 1,
// which keeps small negatives short. 241 becomes 482, sent as 0xF1 and 482 - 240 = 0xF2; -121
// becomes 241, the first two-byte value. The int32 limits become 0xFFFFFFFE and 0xFFFFFFFF, which
// still fit the five-byte form.
TEST(NetCodec, PackedInt32IsZigZag) {
    const struct {
        std::int32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {-1, {0x01}},
        {1, {0x02}},
        {120, {0xF0}},
        {241, {0xF1, 0xF2}},
        {-121, {0xF1, 0x01}},
        {80, {0xA0}},
        {std::numeric_limits<std::int32_t>::max(), {0xFB, 0xFE, 0xFF, 0xFF, 0xFF}},
        {std::numeric_limits<std::int32_t>::min(), {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        NetWriter w;
        w.WritePackedInt32(c.value);
        EXPECT_EQ(w.bytes(), c.bytes) << c.value;
        NetReader r(c.bytes);
        EXPECT_EQ(r.ReadPackedInt32(), c.value);
        EXPECT_TRUE(r.ok() && r.AtEnd());
    }
}

// Fields carry no tags or padding, so the reads below must repeat the order and types of the
// writes.
TEST(NetCodec, FixedWidthValuesAreLittleEndian) {
    NetWriter w;
    w.WriteInt32(5);
    w.WriteInt32(-2);
    w.WriteInt16(1);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteFloat(1.0f);
    w.WriteVector3({1.0f, -2.0f, 0.5f});
    w.WriteQuaternion(Math::Quat(0.0f, 0.0f, 0.0f, 1.0f));
    // -2 is 0xFFFFFFFE and goes out as FE FF FF FF; 1.0f is 0x3F800000 and goes out as 00 00 80
    // 3F. The quaternion's w travels last, after x, y and z.
    const Bytes expect = {5, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 1, 0, 0, 0, 0x80, 0x3F,
                          0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F,
                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F};
    EXPECT_EQ(w.bytes(), expect);
    NetReader r(w.bytes());
    EXPECT_EQ(r.ReadInt32(), 5);
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_EQ(r.ReadInt16(), 1);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_EQ(r.ReadVector3(), Vector3(1.0f, -2.0f, 0.5f));
    const Quaternion q = r.ReadQuaternion();
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_TRUE(r.ok() && r.AtEnd());
}

// A null string is the single byte 0. A present one is the byte 1, a two-byte little-endian count
// and the bytes with no terminator, so an empty string is 1, 0, 0 and reads back as a value, not
// as nullopt.
TEST(NetCodec, NullAndEmptyStringsTravelApart) {
    NetWriter w;
    w.WriteString(NetString());
    w.WriteString(NetString(""));
    w.WriteString("hi");
    w.WriteString("\xC3\xA9");  // two UTF-8 bytes
    EXPECT_EQ(w.bytes(), (Bytes{0, 1, 0, 0, 1, 2, 0, 'h', 'i', 1, 2, 0, 0xC3, 0xA9}));
    NetReader r(w.bytes());
    EXPECT_EQ(r.ReadString(), std::nullopt);
    EXPECT_EQ(r.ReadString(), NetString(""));
    EXPECT_EQ(r.ReadString(), NetString("hi"));
    EXPECT_EQ(r.ReadString(), NetString("\xC3\xA9"));
    EXPECT_TRUE(r.ok() && r.AtEnd());
}

// The cap is exclusive: kMaxStringBytes - 1 bytes pass, and one byte more fails the writer.
TEST(NetCodec, StringOfTheCapOrMoreCannotBeWritten) {
    NetWriter last;
    last.WriteString(std::string(kMaxStringBytes - 1, 'a'));
    EXPECT_TRUE(last.ok());
    // The 3 is the presence byte plus the two count bytes.
    EXPECT_EQ(last.size(), 3 + kMaxStringBytes - 1);

    NetWriter over;
    over.WriteInt32(1);
    over.WriteString(std::string(kMaxStringBytes, 'a'));
    EXPECT_FALSE(over.ok());
    // Only the earlier Int32 remains; the refused string leaves no presence byte or count behind.
    EXPECT_EQ(over.size(), 4u) << "nothing of the refused string is written";
}

// Each input is short or malformed; the reader fails without reading past it and later reads give defaults.
TEST(NetCodec, ReaderRefusesShortAndMalformedInput) {
    // Most rows run out of bytes inside a value, such as a count of 5 with two bytes left. The
    // last row is complete and decodes to 2^32, so only the 32-bit range check can refuse it.
    const struct {
        Bytes bytes;
        std::function<void(NetReader&)> read;
        const char* why;
    } cases[] = {
        {{}, [](NetReader& r) { r.ReadByte(); }, "empty"},
        {{1, 2, 3}, [](NetReader& r) { r.ReadInt32(); }, "short Int32"},
        {{1}, [](NetReader& r) { r.ReadInt16(); }, "short Int16"},
        {{1, 2, 3, 4, 5, 6, 7, 8}, [](NetReader& r) { r.ReadVector3(); }, "short Vector3"},
        {{2, 0, 0}, [](NetReader& r) { r.ReadString(); }, "presence byte neither 0 nor 1"},
        {{1, 5, 0, 'a', 'b'}, [](NetReader& r) { r.ReadString(); }, "count past the end"},
        {{1, 0}, [](NetReader& r) { r.ReadString(); }, "short count"},
        {{1, 0x00, 0x80}, [](NetReader& r) { r.ReadString(); }, "count of 32768"},
        {{0xF1}, [](NetReader& r) { r.ReadPackedUInt64(); }, "two-byte form cut"},
        {{0xF9, 0x01}, [](NetReader& r) { r.ReadPackedUInt64(); }, "three-byte form cut"},
        {{0xFF, 1, 2, 3}, [](NetReader& r) { r.ReadPackedUInt64(); }, "eight-byte form cut"},
        {{0xFC, 0, 0, 0, 0, 1}, [](NetReader& r) { r.ReadPackedInt32(); }, "packed int above 32 bits"},
    };
    for (const auto& c : cases) {
        NetReader r(c.bytes);
        c.read(r);
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_FALSE(r.error().empty()) << c.why;
        // Failure sticks, so a caller may read a whole message through and test ok() once at the
        // end.
        EXPECT_EQ(r.ReadInt32(), 0) << c.why;
        EXPECT_EQ(r.ReadString(), std::nullopt) << c.why;
    }
}

}  // namespace
}  // namespace Engine::Net
