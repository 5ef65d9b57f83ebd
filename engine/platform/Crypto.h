// The ciphers and encodings of the game's store files: DES-CBC with PKCS#7 padding, MD5 and Base64.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Byte strings travel as std::string.
class Crypto {
public:
    // Key and IV are 8 bytes each; anything else fails with a log line.
    static std::optional<std::string> DesEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
    // Fails (nullopt, no log: the caller names the file) on a length that is not a whole number of blocks or on
    // bad padding. DES has no integrity check, so a wrong key passes the padding check by chance about once in
    // 256 tries; callers parse what they decrypt and treat a parse failure the same way.
    static std::optional<std::string> DesDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

    // 32 lower-case hex digits.
    static std::string Md5Hex(std::string_view bytes);
    // nullopt (logged) when the file cannot be read.
    static std::optional<std::string> Md5HexOfFile(const std::string& path);

    // Standard alphabet, '=' padding, no line breaks.
    static std::string Base64Encode(std::string_view bytes);
    // Refuses anything but that form: other characters (white space included), a length that is not a
    // multiple of 4 or misplaced '='.
    static std::optional<std::string> Base64Decode(std::string_view text);
};

}  // namespace Engine
