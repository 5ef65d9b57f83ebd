// File names made from outside input stay one harmless component.
#include "foundation/settings/SafeFileName.h"

#include <gtest/gtest.h>

using Halvorn::Core::SafeFileName;

// Checks the replacement of bytes with a table and the length limit with one long name. The
// embedded zero byte needs the explicit length 9, or the string would end at "nul".
TEST(SafeFileNameTest, NamesBecomeOneComponent) {
    const std::pair<std::string, std::string> cases[] = {
        {"Tiger I", "Tiger I"},
        {"T-34-85", "T-34-85"},
        {"Т-34 образца 1943", "Т-34 образца 1943"},
        {"../../saves/common", ".._.._saves_common"},
        {"/etc/passwd", "_etc_passwd"},
        {"C:\\Windows\\x", "C__Windows_x"},
        {"a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h"},
        {std::string("nul\0byte\n", 9), "nul_byte_"},
        {"", "_"},
        {".", "_"},
        {"..", "_"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SafeFileName(in), out) << in;
}

TEST(SafeFileNameTest, LongNamesAreCutWithoutSplittingACharacter) {
    std::string name;
    for (int i = 0; i < 150; ++i) name += "Я";  // two bytes each
    // The input has 301 bytes. Byte 200 is the second half of a letter, so the cut moves back to
    // 199.
    const std::string safe = SafeFileName("x" + name);
    EXPECT_LE(safe.size(), 200u);
    EXPECT_EQ(safe.size() % 2, 1u) << "the leading x and whole two-byte letters";
}
