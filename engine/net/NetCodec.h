// The value encodings every message body, command, remote call and object update is written in, little-endian
// throughout. The reader never reads past its bytes: the first short or malformed value marks it failed and
// every later read returns a default, so a body is read whole and checked once at the end.
#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Net {

// A string is written with a 16-bit byte count; one of this many bytes or more cannot be written.
inline constexpr std::size_t kMaxStringBytes = 32768;

// A text that may be null: null and empty travel differently and arrive as they left.
using NetString = std::optional<std::string>;

class NetWriter {
public:
    void WriteByte(std::uint8_t v) { bytes_.push_back(v); }
    void WriteBytes(std::span<const std::uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteInt16(std::int16_t v);
    void WriteUInt16(std::uint16_t v);
    void WriteInt32(std::int32_t v);
    void WriteUInt32(std::uint32_t v);
    void WriteFloat(float v);
    void WriteVector3(const Vector3& v);
    void WriteQuaternion(const Quaternion& q);  // x, y, z, w
    // Presence byte, then the byte count and the bytes. A text too long to write marks the writer failed (the
    // send is refused) and writes nothing.
    void WriteString(const NetString& s);
    void WriteString(const std::string& s) { WritePresentString(s); }
    void WriteString(const char* s) {
        if (s) WritePresentString(s);
        else WriteByte(0);
    }
    void WritePresentString(std::string_view s);
    void WritePackedUInt64(std::uint64_t v);
    void WritePackedInt32(std::int32_t v);

    // False once a value could not be written: the whole send is to be refused.
    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    void Clear() { bytes_.clear(); ok_ = true; }

private:
    std::vector<std::uint8_t> bytes_;
    bool ok_ = true;
};

class NetReader {
public:
    NetReader() = default;
    explicit NetReader(std::span<const std::uint8_t> b) : data_(b) {}

    std::uint8_t ReadByte();
    bool ReadBool();  // any byte but 0 reads as true
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    float ReadFloat();
    Vector3 ReadVector3();
    Quaternion ReadQuaternion();
    NetString ReadString();  // a presence byte other than 0 or 1, or a count past the end, fails the reader
    // A present string, or "" for null (for fields the game keeps as plain text).
    std::string ReadText() { return ReadString().value_or(std::string()); }
    std::uint64_t ReadPackedUInt64();
    std::int32_t ReadPackedInt32();  // a packed value above 32 bits fails the reader
    std::span<const std::uint8_t> ReadBytes(std::size_t n);

    bool ok() const { return ok_; }
    void Fail(std::string why);
    const std::string& error() const { return error_; }
    std::size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    std::size_t position() const { return pos_; }
    bool AtEnd() const { return remaining() == 0; }

private:
    bool Need(std::size_t n);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    std::string error_;
};

}  // namespace Engine::Net
