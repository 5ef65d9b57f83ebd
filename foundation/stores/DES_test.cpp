// The store cipher against vectors made with the openssl command, its key derivation and its failures, and the
// cipher settings file.
#include "foundation/stores/DES.h"

#include "engine/serial/Json.h"
#include "foundation/stores/CommonData.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// The settings record of a first run, exactly as the store writes it.
const std::string kDefaultSettingsJson =
    R"({"nickName":"Nameless","controlSetting":{"NormalSensity":1,"InZoomSensity":0.5,"ControlType":0,)"
    R"("Monitor":false,"GravityControl":false,"FlightAssist":true,"overrideKeyList":[]},"graphicSetting":)"
    R"({"isFullResoultion":false,"isHDTexture":true,"isPostProcess":false,"isMotionBlur":false,"isHDR":false,)"
    R"("isShadow":false,"isHighFrameRate":false,"isAdvanceTrack":true,"shaderOptions":0,"isAntialiasing":false,)"
    R"("isBlooming":false,"isAnisotropic":false,"isPlayBGM":true,"playerCameraDistance":10,)"
    R"("shadowDistanceLevel":1,"uiScale":1.25,"langOption":-1,"isDisableChat":false,"isQuickMod":false},)"
    R"("uiCustomList":[],"cameraHeightList":[],"bpVehicleList":[],"placeablePresets":[],"hasEnterTutorial":false})";

// printf '%s' "$JSON" | openssl enc -des-cbc -provider legacy -provider default -K <key hex> -iv 3a915c07e26bd418
//   | base64 -w0
struct Vector {
    // The key text as a caller passes it, before derivation.
    const char* keyText;
    // Two hex digits for each of the 8 key bytes, the form the openssl command takes.
    const char* keyHex;  // what the key text must derive to, for the record
    std::string plain;
    const char* base64;
};

const Vector kVectors[] = {
    // The shipped key text (15 characters, cut to 8: "halvorn_").
    {"halvorn_vault_k", "68616c766f726e5f", kDefaultSettingsJson,
     "Bz6fvQGfhcoezie8KF/FJVcPPoRs+/5SviVFIjj3e4YhQvc4zywEsqvPDPhTvVbFv93UyWBUSC79i96g1p5f/8skFd3gAAwUphTeJ/+tI+T5hU"
     "TdolN48HPGVDt3LaLRqaK1FCFjAiRoF7I3+ZUvf84F4chlwNuO2od5lLGTXDR8IDsTZSNnOVyBIr8tLlwzzah088irhcXtAWBHlCmc4sEqRn/S"
     "HLuqLX8lUE3yv8VdRYEWTWiUX9gkP3qaGYkdY2p9IEbwbZ7G9/LetdwpLFjMVYRcIsgthqL7rDbdmuo0iASuw/3VzC3RxDOfM59P8z+C587gUX"
     "u5h7/XQHcydRrDe9MWvfjnabkfiBQde8QOlJ6VbwribtVLqrdCadnUjwFFHnJiFGZ8Aa4Wwq86iwzxHHLdae6h35LDgcIfIHJeyQQUX9urZy6D"
     "hxgpvkHXt6BRTMpl0LARPxpnjA8QDb+BFVrsoTtptPvs4ZuKv0Zn6jQy7ipbpfGluJ1FwrUcifq1CBSA01powm6DC6EEMUKL/atwIN/owd2FeiL"
     "jQrl6JOjkOGGkq1PmisA4kloecjV4jUfYOp6iw7TseJBgEoZw9Etloj7OGrKEUnEG6jJG3yTR1jhwsA3Tm2TmnOFxCCKNPFeF7z/j2DSHm7YorxY"
     "twkLKBGP0zrwVkb5nRUA4WLlp3/T+SygSeJMPR3X2chsHb6dD6oSiMlvPj5OStEIBQEtlZB1OxREKq5Up7wUzugujIKpfAAbFKrBb+29+uVwFaq"
     "oNC7QFYKCw2JjuNnhemQbjgfr7/X3pkw8MYuZ0JuolNjbxht/gHIy3TXpJBmP68174Mbh3Ps80PARlMQ2og9/UfjITi+C5D2kGe14FHkYqjvMtH"
     "UDHRyvQCCgUvm8bXFgiKqmKJ0YV10MosA=="},
    // A short key text is padded on the left with '0': "abc" -> "00000abc".
    {"abc", "3030303030616263", R"({"nickName":"Ivan"})", "5H11EAMeQ60Y1IgPsOoRUrIsnNv38biN"},
    // A long one is cut to its first 8 characters.
    {"long_key_text_here", "6c6f6e675f6b6579", R"({"nickName":"Ivan"})", "Q3mHB21zOs8bOhDUqIBuZKukwUR1cuMe"},
};

// The length is given explicitly because these are raw bytes, not text: the vector must be exactly
// one 8-byte DES block.
const std::string kIv("\x3a\x91\x5c\x07\xe2\x6b\xd4\x18", 8);

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned, because a negative char shifted right would index before
    // the start of the digit table.
    for (unsigned char c : bytes) {
        // The high half comes first: byte 0x5f gives "5" and then "f".
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

}  // namespace

TEST(DES, TheSettingsRecordIsWrittenWithKeysInDeclarationOrder) {
    // The encrypted vector below was made from this exact text, so a renamed, moved or added field
    // has to fail here first, where the difference is readable.
    EXPECT_EQ(Engine::Json::ToJson(CommonData{}), kDefaultSettingsJson);
}

TEST(DES, MatchesTheOpensslCommandBothWays) {
    DES des(kIv);
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.keyText);
        // The derived key is checked apart from the cipher, so a failure tells which of the two
        // went wrong.
        EXPECT_EQ(Hex(DES::DeriveKey(v.keyText)), v.keyHex);
        EXPECT_EQ(des.DesEncrypt(v.plain, v.keyText), v.base64);
        EXPECT_EQ(des.DesDecrypt(v.base64, v.keyText), v.plain);
    }
}

TEST(DES, TheShippedSettingsAreTheOnesTheVectorsUse) {
    StoreCipherSettings::Reset();
    // The fixed files and vectors in the tests hold only for these two values; a change to either
    // would make existing stores unreadable with the shipped settings.
    EXPECT_EQ(StoreCipherSettings::Current().keyText, "halvorn_vault_k");
    EXPECT_EQ(StoreCipherSettings::Current().keyVector, kIv);
}

TEST(DES, KeyTextsOfEightCharactersOrMoreAreCutAndShorterOnesPadded) {
    // The cases run across the boundary: seven characters gain one zero, eight stay as they are,
    // and the ninth is dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"", "00000000"}, {"a", "0000000a"}, {"1234567", "01234567"}, {"12345678", "12345678"},
        {"123456789", "12345678"}};
    for (const auto& [text, key] : cases) EXPECT_EQ(DES::DeriveKey(text), key) << text;
}

TEST(DES, DecryptFailuresLogOnlyTheReasonAndGiveEmptyText) {
    DES des(kIv);
    const std::string good = des.DesEncrypt(kDefaultSettingsJson, "halvorn_vault_k");
    // The wrong-length text is still valid Base64. Its last 12 characters, two of them padding,
    // stood for 7 bytes and "AAAA" adds 3, so the data ends 4 bytes short of a whole 8-byte block
    // and the failure comes from the cipher step.
    const std::pair<const char*, std::string> cases[] = {
        {"not Base64", "%%%%not-base64%%%%"},
        {"wrong length", good.substr(0, good.size() - 12) + "AAAA"},
        {"wrong key", des.DesEncrypt("{}", "other_key")},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        TestSupport::LogCapture log;
        EXPECT_EQ(des.DesDecrypt(text, "halvorn_vault_k"), "");
        // Fatal, because the next line takes the first log entry. Exactly one error also means
        // that a failure is not reported twice on its way out.
        ASSERT_EQ(log.CountType(Engine::LogType::Error), 1);
        const std::string& line = log.entries()[0].message;
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(line.rfind("MSG: ", 0), 0u) << line;
        EXPECT_NE(line.find(" Source:"), std::string::npos) << line;
        // This is the part of the key text that becomes the key, so its absence shows that the
        // message does not give the key away.
        EXPECT_EQ(line.find("halvorn_"), std::string::npos) << line;
    }
}

TEST(DES, LineBreaksInTheStoredTextAreIgnored) {
    DES des(kIv);
    const Vector& v = kVectors[1];
    // Breaks the text after 8 characters with a Windows line end and adds a newline at the end,
    // covering white space both inside and after the data.
    const std::string text = std::string(v.base64).insert(8, "\r\n") + "\n";
    EXPECT_EQ(des.DesDecrypt(text, v.keyText), v.plain);
}

TEST(StoreCipherSettings, AConfigurationFileReplacesTheShippedValues) {
    TestSupport::TempDir dir;
    // The settings are shared by the whole test program, so the test starts from the shipped
    // values and restores them at the end.
    StoreCipherSettings::Reset();
    TestSupport::WriteFile(dir / "cipher.json", R"({"keyText":"abc","keyVector":"0011223344556677"})");
    ASSERT_TRUE(StoreCipherSettings::LoadFile((dir / "cipher.json").string()));
    EXPECT_EQ(StoreCipherSettings::Current().keyText, "abc");
    // The explicit length matters here: the first byte is zero, and without the length the string
    // would end there and be empty.
    EXPECT_EQ(StoreCipherSettings::Current().keyVector, std::string("\x00\x11\x22\x33\x44\x55\x66\x77", 8));
    StoreCipherSettings::Reset();
}

TEST(StoreCipherSettings, BadValuesChangeNothingAndAreNotLogged) {
    TestSupport::TempDir dir;
    // The second vector has the right 16 characters, so only its letters are wrong, while the
    // first is valid hex for just 4 bytes. The last text lacks its closing brace.
    const std::pair<const char*, const char*> cases[] = {
        {"short vector", R"({"keyVector":"00112233"})"},
        {"not hex", R"({"keyVector":"zz112233445566zz"})"},
        {"empty key", R"({"keyText":""})"},
        {"not JSON", R"({"keyText":"secret_text")"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Each case starts from the shipped values, so a value let in by one case cannot affect
        // the next.
        StoreCipherSettings::Reset();
        TestSupport::WriteFile(dir / "cipher.json", text);
        TestSupport::LogCapture log;
        EXPECT_FALSE(StoreCipherSettings::LoadFile((dir / "cipher.json").string()));
        // Both values are checked in every case, since a rejected file must leave even the value
        // it did not mention as it was.
        EXPECT_EQ(StoreCipherSettings::Current().keyText, "halvorn_vault_k");
        EXPECT_EQ(StoreCipherSettings::Current().keyVector, kIv);
        // Searches for pieces of the rejected values: the reason for a refusal may be logged, but
        // not the key or vector text that caused it.
        EXPECT_FALSE(log.Contains("secret_text"));
        EXPECT_FALSE(log.Contains("zz1122"));
    }
    StoreCipherSettings::Reset();
}
