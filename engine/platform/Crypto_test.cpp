// DES-CBC against vectors made with the openssl command, MD5 against md5sum, Base64 encode and decode.
#include "engine/platform/Crypto.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Engine::Crypto;

namespace {

const std::string kKey = "01234567";  // 3031323334353637
const std::string kIv("\x01\x02\x03\x04\x05\x06\x07\x08", 8);

// Made with: printf '<plain>' | openssl enc -des-cbc -provider legacy -provider default
//     -K 3031323334353637 -iv 0102030405060708 | base64 -w0
struct DesVector {
    std::string plain;
    std::string cipherBase64;
};
const DesVector kVectors[] = {
    {"hello world, 123", "8h/MW7xzigyk5LgBhy9aPtzKQnhBxUQg"},
    {"", "zpppI/Fz6zs="},
    {"ABCDEFGH", "Hfd1Cpp1uQYijSEKntkTmw=="},
};

std::string B64(const std::string& s) { return *Crypto::Base64Decode(s); }

}  // namespace

TEST(CryptoDes, EncryptsAndDecryptsLikeTheOpensslCommand) {
    for (const auto& v : kVectors) {
        SCOPED_TRACE("plain \"" + v.plain + "\"");
        auto c = Crypto::DesEncrypt(v.plain, kKey, kIv);
        ASSERT_TRUE(c);
        EXPECT_EQ(Crypto::Base64Encode(*c), v.cipherBase64);
        auto p = Crypto::DesDecrypt(B64(v.cipherBase64), kKey, kIv);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, v.plain);
    }
}

TEST(CryptoDes, WrongKeyOrDamagedDataFails) {
    const std::string c = B64(kVectors[0].cipherBase64);
    // "76543210": differs from the right key outside DES's ignored parity bits. openssl reports "bad decrypt".
    EXPECT_FALSE(Crypto::DesDecrypt(c, "76543210", kIv));
    EXPECT_FALSE(Crypto::DesDecrypt(c.substr(0, c.size() - 1), kKey, kIv));  // not whole blocks
    EXPECT_FALSE(Crypto::DesDecrypt(c.substr(0, 8), kKey, kIv));              // first block only: bad padding
    EXPECT_FALSE(Crypto::DesDecrypt("", kKey, kIv));
}

TEST(CryptoDes, RefusesKeysAndIvsOfTheWrongSize) {
    TestSupport::LogCapture log;
    EXPECT_FALSE(Crypto::DesEncrypt("x", "0123456", kIv));
    EXPECT_FALSE(Crypto::DesEncrypt("x", kKey, "123456789"));
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 2);
}

TEST(CryptoMd5, HexOfBytesAndOfAFile) {
    EXPECT_EQ(Crypto::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");

    // 200000 bytes, (i * 7) % 251, larger than one read; md5sum gives 933a1d4cb15c704ff3ef254fd45ad4fc.
    TestSupport::TempDir dir;
    std::string data(200000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7) % 251);
    TestSupport::WriteFile(dir / "vehicle.vehicleinfo", data);
    EXPECT_EQ(Crypto::Md5HexOfFile((dir / "vehicle.vehicleinfo").string()), "933a1d4cb15c704ff3ef254fd45ad4fc");
}

TEST(CryptoMd5, MissingFileIsLoggedWithItsName) {
    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
    EXPECT_FALSE(Crypto::Md5HexOfFile((dir / "gone.bin").string()));
    EXPECT_TRUE(log.Contains("gone.bin"));
}

TEST(CryptoBase64, EncodesAndDecodesTheStandardForm) {
    const std::pair<std::string, std::string> table[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf\x00", 4), "+/+/AA=="},
    };
    for (const auto& [bytes, text] : table) {
        EXPECT_EQ(Crypto::Base64Encode(bytes), text);
        auto back = Crypto::Base64Decode(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, bytes) << text;
    }
    // Long input: no line breaks.
    EXPECT_EQ(Crypto::Base64Encode(std::string(300, 'a')).find('\n'), std::string::npos);
}

TEST(CryptoBase64, RejectsInvalidText) {
    const char* invalid[] = {
        "Zg=",        // length not a multiple of 4
        "Zg",         // missing padding
        "Z===",       // too much padding
        "====",
        "Zg==Zg==",   // padding in the middle
        "Zm9v\r\nAA",  // white space
        "Zm 9",
        "Zm9-",       // URL-safe alphabet
        "Zm9_",
        "Zm9\xc3",
        "Z=g=",
    };
    for (const char* t : invalid) EXPECT_FALSE(Crypto::Base64Decode(t)) << t;
}
