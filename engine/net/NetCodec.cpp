/*
 * Turns values into bytes and back, with the writer and reader as mirror images: a change to one
 * side's layout needs the same change on the other. Larger values are built from the byte and
 * 32-bit calls, so byte order is settled in a few places. The reader moves its position only after
 * a bounds check, and its first failure sticks. Values carry no type tags, so they have to be read
 * in the order they were written.
 */
#include "engine/net/NetCodec.h"

#include <bit>
#include <cstring>

namespace Engine::Net {

// Low byte first: 0x1234 goes out as 34 12.
void NetWriter::WriteUInt16(std::uint16_t v) {
    WriteByte(static_cast<std::uint8_t>(v));
    WriteByte(static_cast<std::uint8_t>(v >> 8));
}
void NetWriter::WriteInt16(std::int16_t v) { WriteUInt16(static_cast<std::uint16_t>(v)); }
void NetWriter::WriteUInt32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) WriteByte(static_cast<std::uint8_t>(v >> (8 * i)));
}
void NetWriter::WriteInt32(std::int32_t v) { WriteUInt32(static_cast<std::uint32_t>(v)); }
void NetWriter::WriteFloat(float v) { WriteUInt32(std::bit_cast<std::uint32_t>(v)); }
void NetWriter::WriteVector3(const Vector3& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}
void NetWriter::WriteQuaternion(const Quaternion& q) {
    WriteFloat(q.x);
    WriteFloat(q.y);
    WriteFloat(q.z);
    WriteFloat(q.w);
}

void NetWriter::WriteString(const NetString& s) {
    if (s) WritePresentString(*s);
    else WriteByte(0);
}

void NetWriter::WritePresentString(std::string_view s) {
    // Tested before anything is written, so a refused text leaves no half-written value. The
    // longest that passes is 32767 bytes.
    if (s.size() >= kMaxStringBytes) {
        ok_ = false;
        return;
    }
    WriteByte(1);
    WriteUInt16(static_cast<std::uint16_t>(s.size()));
    WriteBytes({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

// Small numbers take fewer bytes, and the first byte tells the reader which form follows. 240 is
// the single byte 240; 2287 is 248, 255; 67823 is 249, 255, 255; 67824 (0x0108F0) is 250, then F0
// 08 01.
void NetWriter::WritePackedUInt64(std::uint64_t v) {
    if (v <= 240) {
        WriteByte(static_cast<std::uint8_t>(v));
    } else if (v <= 2287) {
        WriteByte(static_cast<std::uint8_t>(241 + (v - 240) / 256));
        WriteByte(static_cast<std::uint8_t>((v - 240) % 256));
    } else if (v <= 67823) {
        const std::uint64_t r = v - 2288;
        WriteByte(249);
        WriteByte(static_cast<std::uint8_t>(r >> 8));  // high byte first, unlike every other value
        WriteByte(static_cast<std::uint8_t>(r));
    } else {
        // Finds the fewest bytes that hold v, starting at 3; the lead byte 250 to 255 then stands
        // for 3 to 8 bytes.
        int n = 3;
        while (n < 8 && (v >> (8 * n)) != 0) ++n;
        WriteByte(static_cast<std::uint8_t>(250 + (n - 3)));
        for (int i = 0; i < n; ++i) WriteByte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void NetWriter::WritePackedInt32(std::int32_t n) {
    // Moves the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. The shift by 31 gives all ones for a negative n and zero otherwise.
    const std::uint32_t z = (static_cast<std::uint32_t>(n) << 1) ^ static_cast<std::uint32_t>(n >> 31);
    WritePackedUInt64(z);
}

void NetReader::Fail(std::string why) {
    // Keeps the first reason; later failures are usually only its consequences.
    if (ok_) error_ = std::move(why);
    ok_ = false;
}

bool NetReader::Need(std::size_t n) {
    if (!ok_) return false;
    // Compares with what is left instead of adding n to pos_, a sum that could wrap for a huge n.
    // pos_ does not pass the size, so the subtraction cannot wrap.
    if (data_.size() - pos_ < n) {
        Fail("read past the end at byte " + std::to_string(pos_));
        return false;
    }
    return true;
}

std::uint8_t NetReader::ReadByte() {
    if (!Need(1)) return 0;
    return data_[pos_++];
}
bool NetReader::ReadBool() { return ReadByte() != 0; }
std::uint16_t NetReader::ReadUInt16() {
    if (!Need(2)) return 0;
    const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}
std::int16_t NetReader::ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }
std::uint32_t NetReader::ReadUInt32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}
std::int32_t NetReader::ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
float NetReader::ReadFloat() { return std::bit_cast<float>(ReadUInt32()); }
Vector3 NetReader::ReadVector3() {
    const float x = ReadFloat(), y = ReadFloat(), z = ReadFloat();
    return {x, y, z};
}
Quaternion NetReader::ReadQuaternion() {
    // Read into locals because C++ does not fix the order in which function arguments are
    // evaluated; reads placed inside the call could mix up the components.
    const float x = ReadFloat(), y = ReadFloat(), z = ReadFloat(), w = ReadFloat();
    return Math::Quat(x, y, z, w);
}

NetString NetReader::ReadString() {
    const std::uint8_t present = ReadByte();
    if (!ok_) return std::nullopt;
    if (present == 0) return std::nullopt;
    if (present != 1) {
        Fail("string presence byte " + std::to_string(present) + " at byte " + std::to_string(pos_ - 1));
        return std::nullopt;
    }
    const std::uint16_t n = ReadUInt16();
    if (!ok_) return std::nullopt;
    if (n >= kMaxStringBytes) {
        Fail("string of " + std::to_string(n) + " bytes at byte " + std::to_string(pos_ - 2));
        return std::nullopt;
    }
    // The count comes from the data, so it is compared with the bytes left before a string is
    // built from it.
    if (!Need(n)) return std::nullopt;
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return s;
}

std::uint64_t NetReader::ReadPackedUInt64() {
    const std::uint8_t a0 = ReadByte();
    if (!ok_) return 0;
    if (a0 <= 240) return a0;
    if (a0 <= 248) {
        const std::uint8_t a1 = ReadByte();
        // Undoes the two-byte form: 248, 255 gives 240 + 256 * 7 + 255 = 2287.
        return 240 + 256 * static_cast<std::uint64_t>(a0 - 241) + a1;
    }
    if (a0 == 249) {
        const std::uint8_t hi = ReadByte();
        const std::uint8_t lo = ReadByte();
        return 2288 + 256 * static_cast<std::uint64_t>(hi) + lo;
    }
    const int n = 3 + (a0 - 250);
    if (!Need(static_cast<std::size_t>(n))) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += static_cast<std::size_t>(n);
    return v;
}

std::int32_t NetReader::ReadPackedInt32() {
    // Remembered so that the error points at the start of the value, not past it.
    const std::size_t at = pos_;
    const std::uint64_t z = ReadPackedUInt64();
    if (!ok_) return 0;
    // The packed form can carry 64 bits; without this test the cast below would silently drop the
    // upper half.
    if (z > 0xFFFFFFFFull) {
        Fail("packed int of more than 32 bits at byte " + std::to_string(at));
        return 0;
    }
    const std::uint32_t u = static_cast<std::uint32_t>(z);
    // Undoes the sign folding: 5 has its low bit set, so 2 is XORed with all ones, which gives -3.
    return static_cast<std::int32_t>((u >> 1) ^ (0u - (u & 1u)));
}

// Returns a view, not a copy: it is valid only as long as the buffer the reader was given. An
// empty span can mean failure or n of 0; ok() tells them apart.
std::span<const std::uint8_t> NetReader::ReadBytes(std::size_t n) {
    if (!Need(n)) return {};
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
}

}  // namespace Engine::Net
