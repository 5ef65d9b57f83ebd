// DES-CBC, MD5 and Base64 on OpenSSL's libcrypto.
#include "engine/platform/Crypto.h"

#include "engine/core/Log.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <unistd.h>

namespace Engine {

namespace {

// OpenSSL 3 keeps single DES in its legacy provider. It is loaded into a private library context so the
// rest of the process keeps OpenSSL's default set of algorithms.
struct DesCipher {
    OSSL_LIB_CTX* ctx = nullptr;
    // Stays null when the context, a provider or the cipher cannot be had; RunDes then returns
    // nullopt.
    EVP_CIPHER* cipher = nullptr;

    DesCipher() {
        ctx = OSSL_LIB_CTX_new();
        if (!ctx) return;
        // Loading a provider by hand stops OpenSSL from adding the default one to this context by
        // itself, so both are named.
        if (!OSSL_PROVIDER_load(ctx, "legacy") || !OSSL_PROVIDER_load(ctx, "default")) {
            Debug::LogError("OpenSSL's legacy provider cannot be loaded; DES-encrypted files cannot be read or "
                            "written");
            return;
        }
        cipher = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
        if (!cipher) Debug::LogError("OpenSSL offers no DES-CBC cipher; DES-encrypted files cannot be read or written");
    }
    // Kept for the whole run: other threads may still be using it while static objects are destroyed.
};

// The static local is built once even when several threads arrive together. A failed load is
// therefore logged once and not tried again.
const EVP_CIPHER* Des() {
    static DesCipher* des = new DesCipher();
    return des->cipher;
}

// Lets unique_ptr release the context on every return path.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// Shared by both directions; EVP applies PKCS#7 padding by default. Encryption always adds 1 to 8
// bytes, so 8 bytes of plain text become 16.
std::optional<std::string> RunDes(bool encrypt, std::string_view in, std::string_view key, std::string_view iv) {
    if (key.size() != 8 || iv.size() != 8) {
        Debug::LogError("DES needs an 8-byte key and an 8-byte initialisation vector");
        return std::nullopt;
    }
    const EVP_CIPHER* cipher = Des();
    if (!cipher) return std::nullopt;
    // Padding makes even an empty plain text one block long, so valid cipher text is never empty.
    // Encryption accepts any length up to the limit below.
    if (!encrypt && (in.empty() || in.size() % 8 != 0)) return std::nullopt;
    // EVP counts in int. The margin of 16 keeps the padded output length within int as well.
    if (in.size() > static_cast<std::size_t>(INT_MAX - 16)) return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> c(EVP_CIPHER_CTX_new());
    auto k = reinterpret_cast<const unsigned char*>(key.data());
    auto v = reinterpret_cast<const unsigned char*>(iv.data());
    // One spare block: encryption may add up to 8 bytes, and EVP asks for the same room when
    // decrypting.
    std::string out(in.size() + 8, '\0');
    auto o = reinterpret_cast<unsigned char*>(out.data());
    int n1 = 0, n2 = 0;
    // The padding check happens in the final step. A failure must not leave an error queued for the
    // next, unrelated OpenSSL caller on this thread.
    bool ok = c && EVP_CipherInit_ex2(c.get(), cipher, k, v, encrypt ? 1 : 0, nullptr) == 1 &&
              EVP_CipherUpdate(c.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                               static_cast<int>(in.size())) == 1 &&
              EVP_CipherFinal_ex(c.get(), o + n1, &n2) == 1;
    if (!ok) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Cuts the buffer to what was written. The 16 bytes of "hello world, 123" encrypt to 16 from
    // the update and 8 from the final step, 24 in all.
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

std::string Hex(const unsigned char* d, unsigned n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (unsigned i = 0; i < n; ++i) {
        // High half first: 0x4f gives "4f".
        s.push_back(digits[d[i] >> 4]);
        s.push_back(digits[d[i] & 15]);
    }
    return s;
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a character, or -1 outside the alphabet. '=' is also -1, which is how
// Base64Decode notices misplaced padding.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> Crypto::DesEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return RunDes(true, plain, key, iv);
}

std::optional<std::string> Crypto::DesDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    return RunDes(false, cipher, key, iv);
}

std::string Crypto::Md5Hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    // An empty result means failure, since a real digest has 32 digits.
    if (EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_md5(), nullptr) != 1) {
        Debug::LogError("MD5 is not available from OpenSSL");
        return {};
    }
    return Hex(md, n);
}

std::optional<std::string> Crypto::Md5HexOfFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Debug::LogError("Cannot open file " + path + " for its MD5: " + std::strerror(errno));
        return std::nullopt;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> c(EVP_MD_CTX_new());
    // If the set-up fails, the loop is skipped but the descriptor is still closed below.
    bool ok = c && EVP_DigestInit_ex(c.get(), EVP_md5(), nullptr) == 1;
    // Hashing piece by piece keeps memory use the same for any file size.
    std::array<char, 64 * 1024> buf;
    // Stays 0 when OpenSSL fails rather than read, so the log line adds a system reason only for a
    // read error.
    int err = 0;
    while (ok) {
        ssize_t r = ::read(fd, buf.data(), buf.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            // Saved now because the later close may change errno.
            err = errno;
            ok = false;
            break;
        }
        if (r == 0) break;
        ok = EVP_DigestUpdate(c.get(), buf.data(), static_cast<std::size_t>(r)) == 1;
    }
    ::close(fd);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    if (ok) ok = EVP_DigestFinal_ex(c.get(), md, &n) == 1;
    if (!ok) {
        Debug::LogError("Cannot read file " + path + " for its MD5" +
                        (err ? std::string(": ") + std::strerror(err) : std::string()));
        return std::nullopt;
    }
    return Hex(md, n);
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    std::string out;
    // Four characters for each group of three bytes, started groups included: 4 bytes give (4 + 2)
    // / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // char may be signed; without the cast a byte such as 0xFB would be sign-extended and spoil
    // the higher bits of v.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // "foo" is 0x666F6F, which splits into 25, 38, 61 and 47: "Zm9v".
        unsigned v = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // One byte fills 6 bits and 2 of the next 6, so two characters carry it: "f" gives 25 and
        // 32, "Zg==".
        unsigned v = b(i) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (b(i) << 16) | (b(i + 1) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    // Looks at the last two characters only: "Zg==" gives 2, "Zm8=" gives 1. A further '=' counts
    // as data and is refused by Sextet.
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t real = last ? 4 - pad : 4;  // characters in this group that carry bits
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int s = 0;
            if (k < real) {
                s = Sextet(text[i + k]);
                if (s < 0) return std::nullopt;  // includes a '=' anywhere but the end
            }
            // Padding positions shift in zeros, so the bytes sit at the same place in v for every
            // group.
            v = (v << 6) | static_cast<unsigned>(s);
        }
        // Two real characters yield one byte, three yield two, four yield three. "Zm8=" makes v
        // 0x666F00, from which 'f' and 'o' are taken.
        out += static_cast<char>((v >> 16) & 0xFF);
        if (real >= 3) out += static_cast<char>((v >> 8) & 0xFF);
        if (real == 4) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

}  // namespace Engine
