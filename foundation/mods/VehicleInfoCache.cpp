// The byte form of the mod vehicle cache.
#include "foundation/mods/VehicleInfoCache.h"

#include "engine/platform/Crypto.h"

#include <cstdint>

namespace Halvorn::Core {

namespace {

// Packs cache entries into one self-checking string and unpacks it again, giving up at the first
// test that fails. Serialize writes header and entries, then appends a digest of them. Deserialize
// checks size and magic, then the digest, then version and count, before Reader walks the entries.
// Reader only moves forward, so fields must be read in the order they were written.
constexpr std::string_view kMagic = "HVMC";
constexpr std::uint32_t kVersion = 1;
// The digest is stored as hexadecimal text, hence 32 characters for MD5's 16 bytes.
constexpr std::size_t kDigestSize = 32;
// A catalogue entry is a few kilobytes; these bounds stop a garbage length from asking for gigabytes.
constexpr std::uint32_t kMaxTextBytes = 16u << 20;
constexpr std::uint32_t kMaxEntries = 1u << 20;

// Shifting makes the byte order the same on every machine: 258 is written as 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void PutText(std::string& out, const std::string& s) {
    PutU32(out, static_cast<std::uint32_t>(s.size()));
    out += s;
}

class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool U32(std::uint32_t& v) {
        // pos_ never passes the end, so this unsigned subtraction cannot wrap; both read methods
        // keep that rule.
        if (b_.size() - pos_ < 4) return false;
        v = 0;
        // The step through unsigned char stops a byte of 0x80 or more from being sign-extended
        // over the higher bits.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool Text(std::string& s, std::string& error) {
        std::uint32_t n = 0;
        if (!U32(n)) {
            error = "truncated";
            return false;
        }
        // Comparing with the bytes left avoids a sum that could overflow: with 10 left, a length
        // of 12 is refused.
        if (n > kMaxTextBytes || n > b_.size() - pos_) {
            error = "a text length of " + std::to_string(n) + " bytes runs past the end";
            return false;
        }
        s.assign(b_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    std::size_t remaining() const { return b_.size() - pos_; }

private:
    std::string_view b_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string VehicleInfoCache::Serialize() const {
    std::string out(kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(fileMd5.size()));
    for (const FileMd5& e : fileMd5) {
        PutText(out, e.src);
        PutText(out, e.md5);
        PutText(out, e.vehicleInfo);
    }
    out += Engine::Crypto::Md5Hex(out);
    return out;
}

std::optional<VehicleInfoCache> VehicleInfoCache::Deserialize(std::string_view bytes, std::string& error) {
    // The smallest valid file is an empty cache of 4 + 8 + 32 = 44 bytes. Testing the size first
    // keeps the subtraction below from wrapping.
    if (bytes.size() < kMagic.size() + 8 + kDigestSize || bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not a mod vehicle cache file";
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - kDigestSize);
    if (Engine::Crypto::Md5Hex(body) != bytes.substr(body.size())) {
        error = "the checksum does not match (the file is damaged)";
        return std::nullopt;
    }
    Reader r(body.substr(kMagic.size()));
    std::uint32_t version = 0, count = 0;
    // The results need no check, because the size test left at least 8 bytes after the magic.
    r.U32(version);
    r.U32(count);
    if (version != kVersion) {
        error = "format version " + std::to_string(version) + " is not " + std::to_string(kVersion);
        return std::nullopt;
    }
    // Every entry takes at least its three lengths.
    if (count > kMaxEntries || count > r.remaining() / 12) {
        error = "an entry count of " + std::to_string(count) + " does not fit the file";
        return std::nullopt;
    }
    VehicleInfoCache cache;
    // Allocates only after the count was held against the bytes left; 36 bytes, for example, allow
    // at most 3 entries.
    cache.fileMd5.resize(count);
    for (FileMd5& e : cache.fileMd5) {
        if (!r.Text(e.src, error) || !r.Text(e.md5, error) || !r.Text(e.vehicleInfo, error)) return std::nullopt;
    }
    if (r.remaining() != 0) {
        error = std::to_string(r.remaining()) + " bytes follow the last entry";
        return std::nullopt;
    }
    return cache;
}

}  // namespace Halvorn::Core
