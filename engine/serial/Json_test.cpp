// The JSON text form of reflected records: exact text, round trips, overwrite rules, errors and references.
#include "engine/serial/Json.h"

#include "engine/core/AnimationCurve.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

using namespace Engine;

namespace {

// Drives Json::ToJson, Json::FromJson and Json::FromJsonOverwrite over small records declared here
// and compares exact text, read-back values and error messages. The records sit at namespace scope
// because the reflection macro adds member templates, which a function-local class may not have.
// The tests start from a record's defaults or from FullVehicle, turn it into text or feed
// hand-written text in, then look at the fields, at Json::Result and at captured log lines. The
// later tests add asset and object links, with FakeResolver standing between names and pointers.
// No state is shared between tests.
enum class Season { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };

// The defaults matter here: many tests read partial or broken text into a Small and expect
// untouched fields to still hold 1, 0.1, true, "x", (1, 2) and Winter. Changing one means changing
// the expected text and numbers in those tests too.
struct Small {
    int a = 1;
    float f = 0.1f;
    bool b = true;
    std::string s = "x";
    Vector2 v{1, 2};
    Season season = Season::Winter;
    HALVORN_REFLECT(Small, a, f, b, s, v, season)
};

struct Part {
    std::string name;
    int armour = 0;
    Vector3 offset{};
    HALVORN_REFLECT(Part, name, armour, offset)
};

// Collects the field kinds the format has to handle, so most error cases can use one record. The
// macro's order sets the order of keys in the text.
struct Vehicle {
    std::string _assetbundleName = "t34";
    std::vector<Part> parts;
    std::list<int> ammo;
    // A fixed-size array has no room to grow or shrink, so the text must hold exactly three
    // elements; the error table checks that two are refused.
    std::array<float, 3> gears{1, 2, 3};
    Vector3 position{};
    Vector4 tint{};
    Vector2Int cell{};
    Vector3Int block{};
    Quaternion rotation = Math::Identity();
    Color colour = Color::White();
    Season season = Season::Spring;
    std::optional<int> bonus;
    std::optional<Part> spare;
    std::map<std::string, float> table;
    AnimationCurve curve;
    // Listed among the reflected fields although it has no stored form, which lets the round trip
    // prove that the writer leaves callbacks out.
    std::function<void()> onDestroyed;
    std::vector<std::vector<int>> grid;
    double precise = 0;
    // An 8-bit integer is a character type in C++, so this field shows that it is treated as a
    // number, with the range 0 to 255.
    std::uint8_t small = 0;
    std::int64_t big = 0;
    std::uint64_t ubig = 0;
    // std::vector<bool> hands out proxy objects instead of bool references, so code that visits
    // elements by reference cannot treat it like the other vectors.
    std::vector<bool> flags;
    HALVORN_REFLECT(Vehicle, _assetbundleName, parts, ammo, gears, position, tint, cell, block, rotation, colour,
                    season, bonus, spare, table, curve, onDestroyed, grid, precise, small, big, ubig, flags)
};

// Every field gets a value that differs from its default. A field lost in writing or reading would
// otherwise come back right by accident.
Vehicle FullVehicle() {
    Vehicle v;
    v._assetbundleName = "kv-1";
    v.parts = {{"hull", 75, {0, 0.5f, 0}}, {"turret", 90, {0, 1.25f, -0.3f}}};
    v.ammo = {30, 12, 0};
    v.gears = {3.5f, 2.1f, 0.9f};
    v.position = {10.5f, -2, 1e-3f};
    v.tint = {0.25f, 0.5f, 0.75f, 1};
    v.cell = {-3, 4};
    v.block = {1, 2, -7};
    v.rotation = Math::Euler(10, 20, 30);
    v.colour = {0.2f, 0.4f, 0.6f, 0.8f};
    v.season = Season::Autumn;
    v.bonus = 250;
    v.spare = Part{"track", 20, {1, 0, 0}};
    v.table = {{"front", 1.5f}, {"rear", 0.25f}};
    v.curve = AnimationCurve{Keyframe(0, 0, 0, 2), Keyframe(1, 2, 2, 0), Keyframe(2, 1)};
    v.curve.postWrapMode = WrapMode::Loop;
    v.onDestroyed = [] {};
    // The empty inner list must survive as [] between its neighbours, so that {3} stays at index
    // 2.
    v.grid = {{1, 2}, {}, {3}};
    // One third has no exact binary or short decimal form, so passing it through a float or
    // cutting its digits would change the value compared later.
    v.precise = 1.0 / 3.0;
    v.small = 255;
    // The lowest 64-bit value has no positive counterpart in the same type, so a reader that
    // parsed the digits and then negated them as signed would overflow.
    v.big = std::numeric_limits<std::int64_t>::min();
    v.ubig = std::numeric_limits<std::uint64_t>::max();
    v.flags = {true, false, true};
    return v;
}

struct OneFloat {
    float f = 0;
    HALVORN_REFLECT(OneFloat, f)
};

struct OneDouble {
    double d = 0;
    HALVORN_REFLECT(OneDouble, d)
};

struct OneString {
    std::string s;
    HALVORN_REFLECT(OneString, s)
};

// The defaults are the extreme values themselves, so a default Limits is the input for the writing
// half of the limits test.
struct Limits {
    std::int8_t i8 = std::numeric_limits<std::int8_t>::min();
    std::int16_t i16 = std::numeric_limits<std::int16_t>::max();
    std::int32_t i32 = std::numeric_limits<std::int32_t>::min();
    std::int64_t i64 = std::numeric_limits<std::int64_t>::max();
    std::uint16_t u16 = std::numeric_limits<std::uint16_t>::max();
    std::uint32_t u32 = std::numeric_limits<std::uint32_t>::max();
    // Spelled unsigned long long on purpose for coverage: where std::uint64_t is unsigned long,
    // this is a separate type and needs its own match in the visitor. Vehicle::ubig covers
    // std::uint64_t.
    unsigned long long u64 = std::numeric_limits<unsigned long long>::max();
    char c = 'A';
    HALVORN_REFLECT(Limits, i8, i16, i32, i64, u16, u32, u64, c)
};

// Comparing bits tells -0.0 from 0.0, which == treats as equal.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

}  // namespace

TEST(Json, SmallRecordHasTheExactStoredText) {
    EXPECT_EQ(Json::ToJson(Small{}), R"({"a":1,"f":0.1,"b":true,"s":"x","v":{"x":1,"y":2},"season":3})");
}

TEST(Json, EveryFieldKindSurvivesARoundTrip) {
    const Vehicle original = FullVehicle();
    const std::string text = Json::ToJson(original);
    EXPECT_EQ(text.find("onDestroyed"), std::string::npos);
    EXPECT_NE(text.find(R"("rotation":{"x":)"), std::string::npos);
    EXPECT_NE(text.find(R"("colour":{"r":0.2,"g":0.4,"b":0.6,"a":0.8})"), std::string::npos);
    EXPECT_NE(text.find(R"("table":{"front":1.5,"rear":0.25})"), std::string::npos);
    EXPECT_NE(text.find(R"("grid":[[1,2],[],[3]])"), std::string::npos);
    // This number is above the signed 64-bit maximum and a double cannot hold it exactly, so it
    // only comes out right if unsigned values keep their own path.
    EXPECT_NE(text.find(R"("ubig":18446744073709551615)"), std::string::npos);

    Vehicle back;
    back.onDestroyed = [] {};
    Json::Result res = Json::FromJson(text, back);
    ASSERT_TRUE(res) << res.error;
    // Comparing the two texts checks all written fields without an operator== for Vehicle. A field
    // missing from both texts would slip through, which is why some values are also compared
    // directly below.
    EXPECT_EQ(Json::ToJson(back), text);
    EXPECT_EQ(back.parts.size(), 2u);
    EXPECT_EQ(back.parts[1].name, "turret");
    EXPECT_EQ(back.rotation.w, original.rotation.w);
    EXPECT_EQ(back.curve, original.curve);
    EXPECT_EQ(back.big, original.big);
    EXPECT_EQ(back.precise, original.precise);
    ASSERT_TRUE(back.spare.has_value());
    EXPECT_EQ(back.spare->armour, 20);
    // FromJson starts from a fresh record, so the callback is gone and nothing was read into it.
    EXPECT_FALSE(back.onDestroyed);
}

TEST(Json, MissingKeysKeepCurrentValuesAndUnknownKeysAreIgnored) {
    Small s;
    s.a = 9;
    s.s = "kept";
    // The unknown keys carry a nested array, an object and a null, so the reader has to skip whole
    // values and still find "f" and "v" after them.
    Json::Result res = Json::FromJsonOverwrite(R"({"zzz":[1,{"q":2}],"f":2.5,"extra":null,"v":{"y":-1}})", s);
    ASSERT_TRUE(res) << res.error;
    EXPECT_EQ(s.a, 9);
    EXPECT_EQ(s.s, "kept");
    EXPECT_EQ(s.f, 2.5f);
    EXPECT_EQ(s.v, Vector2(1, -1));  // a missing component keeps its value too

    Small fresh;
    fresh.a = 9;
    ASSERT_TRUE(Json::FromJson(R"({"f":2.5})", fresh));
    EXPECT_EQ(fresh.a, 1);  // FromJson overwrites a default record
}

TEST(Json, ListsMapsAndOptionalsReadFromTextReplaceWhatWasThere) {
    Vehicle v = FullVehicle();
    // Containers are replaced, not merged: two parts become one, "front" and "rear" vanish from
    // the table, and an empty array clears the ammo. For an optional, null means no value, so
    // bonus loses its 250.
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"parts":[{"armour":5}],"table":{"side":2},"bonus":null,"ammo":[]})", v));
    ASSERT_EQ(v.parts.size(), 1u);
    EXPECT_EQ(v.parts[0].armour, 5);
    EXPECT_EQ(v.parts[0].name, "");  // a new element starts from its defaults
    EXPECT_EQ(v.table, (std::map<std::string, float>{{"side", 2.0f}}));
    EXPECT_FALSE(v.bonus.has_value());
    EXPECT_TRUE(v.ammo.empty());
    EXPECT_TRUE(v.spare.has_value());  // not in the text: kept
}

// An integer field takes any spelling whose value is whole: 3.0 gives 3 and -2e2 gives -200, while
// 3.5 is refused in the error table further down. A float field is looser at the small end, where
// 1e-50 becomes 0 without an error.
TEST(Json, NumbersConvertOnlyWhenExact) {
    struct Case {
        const char* text;
        int a;
        float f;
    } cases[] = {
        {R"({"a":3.0})", 3, 0.1f},
        {R"({"a":-2e2})", -200, 0.1f},
        {R"({"f":4})", 1, 4.0f},
        {R"({"f":-7})", 1, -7.0f},
        {R"({"f":1e-50})", 1, 0.0f},
    };
    // Both fields are checked in each case, so the one the text does not name must still hold its
    // default, 1 or 0.1.
    for (const Case& c : cases) {
        Small s;
        Json::Result res = Json::FromJsonOverwrite(c.text, s);
        EXPECT_TRUE(res) << c.text << ": " << res.error;
        EXPECT_EQ(s.a, c.a) << c.text;
        EXPECT_EQ(s.f, c.f) << c.text;
    }
}

TEST(Json, WrongValuesAreReportedWithTheFieldPathAndTheRestIsRead) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"_assetbundleName":7})", "field '_assetbundleName': expected a string, got a number"},
        {R"({"parts":[{"armour":1},{"armour":"thick"}]})", "field 'parts[1].armour': expected a number, got a string"},
        {R"({"parts":[{"armour":3.5}]})", "field 'parts[0].armour': expected an integer, got 3.5"},
        {R"({"small":300})", "field 'small': value 300 is out of range (0 to 255)"},
        {R"({"small":-1})", "field 'small': value -1 is out of range (0 to 255)"},
        {R"({"big":9223372036854775808})", "field 'big': value 9223372036854775808 is out of range"},
        {R"({"season":1e10})", "field 'season': value 1e+10 is out of range"},
        {R"({"flags":[true,1]})", "field 'flags[1]': expected true or false, got a number"},
        {R"({"position":[1,2,3]})", "field 'position': expected an object, got an array"},
        {R"({"position":{"z":"up"}})", "field 'position.z': expected a number, got a string"},
        {R"({"table":{"front":"x"}})", "field 'table.front': expected a number, got a string"},
        {R"({"gears":[1,2]})", "field 'gears': expected 3 elements, got 2"},
        {R"({"ammo":{}})", "field 'ammo': expected an array, got an object"},
        {R"({"spare":{"offset":{"x":null,"y":true}}})", "field 'spare.offset.y': expected a number, got a boolean"},
        {R"({"curve":{"preWrapMode":3}})", "field 'curve.preWrapMode': wrap mode 3 is not one of 0, 1, 2, 4, 8"},
        {R"({"curve":{"keys":[{"time":"soon"}]}})", "field 'curve.keys[0].time': expected a number, got a string"},
        {R"({"tint":{"w":1e39}})", "field 'tint.w': value 1e+39 is out of range for a float"},
        {R"({"parts":null})", "field 'parts': expected an array, got null"},
        {R"([1,2])", "top level: expected an object, got an array"},
    };
    // A fresh Vehicle for each case keeps one failure from affecting the next. Paths join member
    // names with dots and add list positions in brackets, as in parts[1].armour. Null is accepted
    // for the number offset.x in the "spare" case, yet refused for the list "parts". The match is
    // a substring search, so the message may hold more text around the expected part.
    for (const Case& c : cases) {
        Vehicle v;
        Json::Result res = Json::FromJsonOverwrite(c.text, v);
        EXPECT_FALSE(res) << c.text;
        EXPECT_NE(res.error.find(c.error), std::string::npos) << c.text << " gave: " << res.error;
    }

    // One bad field does not stop the others, and the bad one keeps its value.
    Small s;
    // Good and bad fields alternate: "b" follows the bad "a", and "season" follows the bad "s", so
    // both must be read after an error has already been recorded.
    Json::Result res = Json::FromJsonOverwrite(R"({"a":"x","b":false,"s":[],"season":2})", s);
    EXPECT_FALSE(res);
    EXPECT_EQ(s.a, 1);
    EXPECT_FALSE(s.b);
    EXPECT_EQ(s.s, "x");
    EXPECT_EQ(s.season, Season::Autumn);
    EXPECT_NE(res.error.find("field 'a'"), std::string::npos);
    EXPECT_NE(res.error.find("field 's'"), std::string::npos);
}

TEST(Json, ManyErrorsAreCappedInTheMessage) {
    std::string text = R"({"parts":[)";
    // Builds 50 elements with one error each; the comma goes before each element but the first.
    // The message spells out parts[0] to parts[19], that is 20 errors, and counts the other 50 -
    // 20 = 30.
    for (int i = 0; i < 50; ++i) text += std::string(i ? "," : "") + R"({"armour":"x"})";
    text += "]}";
    Vehicle v;
    Json::Result res = Json::FromJsonOverwrite(text, v);
    EXPECT_FALSE(res);
    EXPECT_NE(res.error.find("parts[19].armour"), std::string::npos);
    EXPECT_EQ(res.error.find("parts[20].armour"), std::string::npos);
    EXPECT_NE(res.error.find("and 30 more"), std::string::npos);
}

TEST(Json, MalformedTextChangesNothingAndSaysWhy) {
    const char* texts[] = {
        "", "{", R"({"a":1)", R"({"a":})", "garbage", R"({"a":1}})", R"({"a":1,})", "[1,2", R"({"s":"abc)",
        "{\"s\":\"\xff\"}", "{\"s\":\"\xc3\"}", R"({"a":01})", R"({"a":1e400})", "nul", R"({'a':1})",
    };
    // Some of these texts hold a complete "a":1 before they go wrong, such as the one with an
    // extra closing brace. The 42 must still be there, so no field may be written until the whole
    // text has parsed. 1e400 is too big even for a double and fails in parsing, unlike 1e39, which
    // parses and is then refused by a float field.
    for (const char* t : texts) {
        Small s;
        s.a = 42;
        Json::Result res = Json::FromJsonOverwrite(t, s);
        EXPECT_FALSE(res) << t;
        EXPECT_NE(res.error.find("parse error"), std::string::npos) << t << " gave: " << res.error;
        EXPECT_EQ(s.a, 42) << t;
    }
    Small s;
    Json::Result res = Json::FromJsonOverwrite(R"({"a":1)", s);
    EXPECT_NE(res.error.find("column"), std::string::npos) << res.error;
}

TEST(Json, TruncatedSaveOfARealRecordNeverReads) {
    const std::string text = Json::ToJson(FullVehicle());
    // The last cut is one character short of the full text, so the closing brace of the record is
    // always missing and no prefix can be a complete object.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        Vehicle v;
        Json::Result res = Json::FromJsonOverwrite(std::string_view(text).substr(0, cut), v);
        ASSERT_FALSE(res) << "cut at " << cut;
    }
}

TEST(Json, FloatsUseTheShortestTextThatReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1e-7f, "1e-07"},
        {3.4e38f, "3.4e+38"},
        {-0.0f, "-0.0"},
        {100.0f, "100"},
        {10.0f, "10"},
        {123456792.0f, "123456792"},
        {FLT_MAX, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        // Through a double this text would round to the neighbouring float: it must be read as a float.
        {7.038531e-26f, "7.038531e-26"},
    };
    // The text is checked first, then read back. The start value 12345 matches no case, so a read
    // that left the record alone would be noticed.
    for (const Case& c : cases) {
        OneFloat in;
        in.f = c.value;
        const std::string text = Json::ToJson(in);
        EXPECT_EQ(text, std::string(R"({"f":)") + c.text + "}");
        OneFloat out;
        out.f = 12345;
        ASSERT_TRUE(Json::FromJson(text, out)) << text;
        EXPECT_EQ(Bits(out.f), Bits(c.value)) << text;
    }
}

TEST(Json, DoublesUseTheShortestDoubleText) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"}, {1e300, "1e+300"}, {-0.0, "-0.0"}, {2.0, "2"}};
    // 0.1 and 1/3 show the difference from the float test: a double needs 0.3333333333333333 where
    // a float stops at 0.33333334.
    for (const Case& c : cases) {
        OneDouble in;
        in.d = c.value;
        const std::string text = Json::ToJson(in);
        EXPECT_EQ(text, std::string(R"({"d":)") + c.text + "}");
        OneDouble out;
        ASSERT_TRUE(Json::FromJson(text, out));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(out.d), std::bit_cast<std::uint64_t>(c.value)) << text;
    }
}

TEST(Json, NonFiniteNumbersAreWrittenAsNullAndReadAsKeepTheValue) {
    TestSupport::LogCapture log;
    Small s;
    // JSON has no spelling for NaN or infinity, so the writer must put something else in their
    // place and warn with the full path, down to v.y.
    s.f = std::numeric_limits<float>::quiet_NaN();
    s.v.y = std::numeric_limits<float>::infinity();
    const std::string text = Json::ToJson(s);
    EXPECT_EQ(text, R"({"a":1,"f":null,"b":true,"s":"x","v":{"x":1,"y":null},"season":3})");
    EXPECT_TRUE(log.Contains("field 'f' is not a finite number"));
    EXPECT_TRUE(log.Contains("field 'v.y' is not a finite number"));

    Small back;
    back.f = 0.5f;
    // Overwrite is needed here: null keeps what the record already holds, so f stays 0.5 and v.y
    // stays at its default of 2. FromJson would reset f to 0.1 first.
    ASSERT_TRUE(Json::FromJsonOverwrite(text, back));
    EXPECT_EQ(back.f, 0.5f);
    EXPECT_EQ(back.v.y, 2.0f);
}

TEST(Json, StringsAreEscapedAndBadUtf8IsReplaced) {
    OneString in;
    in.s = "quote\" back\\ tab\t nl\n bell\x07 \xD0\x9F\xD1\x80\xD0\xB8 \xE4\xB8\xAD \xF0\x9F\x98\x80 /";
    const std::string text = Json::ToJson(in);
    EXPECT_EQ(text, "{\"s\":\"quote\\\" back\\\\ tab\\t nl\\n bell\\u0007 \xD0\x9F\xD1\x80\xD0\xB8 \xE4\xB8\xAD "
                    "\xF0\x9F\x98\x80 /\"}");
    OneString back;
    ASSERT_TRUE(Json::FromJson(text, back));
    EXPECT_EQ(back.s, in.s);

    TestSupport::LogCapture log;
    // The first literal is split in two because a hex escape takes in all hex digits that follow,
    // and b is one of them.
    const char* bad[] = {"a\xff" "b", "\xC0\xAF", "\xED\xA0\x80", "\xE4\xB8", "\xF4\x90\x80\x80"};
    for (const char* b : bad) {
        OneString s;
        s.s = b;
        const std::string t = Json::ToJson(s);
        OneString r;
        // The repaired text has to parse again, so replacement must leave valid UTF-8 behind. Only
        // the presence of the replacement bytes is checked, not how many a bad run turns into.
        ASSERT_TRUE(Json::FromJson(t, r)) << t;
        EXPECT_NE(r.s.find("\xEF\xBF\xBD"), std::string::npos);
    }
    // Five strings give five warnings, so a string with several bad bytes is reported once, not
    // once per byte.
    EXPECT_EQ(log.Count("field 's' is not valid UTF-8"), 5);
}

TEST(Json, IntegerLimitsRoundTrip) {
    const std::string text = Json::ToJson(Limits{});
    EXPECT_EQ(text, R"({"i8":-128,"i16":32767,"i32":-2147483648,"i64":9223372036854775807,"u16":65535,)"
                    R"("u32":4294967295,"u64":18446744073709551615,"c":65})");
    // Starting from zeros forces each limit to come from the text. A default Limits already holds
    // the limits and would pass even if nothing were read, which is also why this reads with
    // FromJsonOverwrite.
    Limits zero{0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Json::FromJsonOverwrite(text, zero));
    EXPECT_EQ(Json::ToJson(zero), text);
}

TEST(Json, AKeyGivenTwiceTakesTheLaterValue) {
    Small s;
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"a":1,"s":"first","a":2,"s":"second"})", s));
    EXPECT_EQ(s.a, 2);
    EXPECT_EQ(s.s, "second");

    // A map big enough to take the sorted path.
    std::string text = "{\"table\":{";
    // Thirty entries share twenty keys, since i % 20 repeats from i = 20 on. k3 is written with 3
    // and then 23, so 23 must win; k15 appears once and keeps 15.
    for (int i = 0; i < 30; ++i) text += "\"k" + std::to_string(i % 20) + "\":" + std::to_string(i) + ",";
    // Turns the trailing comma into the brace that closes the table; the next line closes the
    // record.
    text.back() = '}';
    text += '}';
    Vehicle v;
    ASSERT_TRUE(Json::FromJsonOverwrite(text, v));
    EXPECT_EQ(v.table.size(), 20u);
    EXPECT_EQ(v.table["k3"], 23.0f);
    EXPECT_EQ(v.table["k15"], 15.0f);
}

TEST(Json, CurveStepsSurviveAndKeysAreSortedOnRead) {
    // An infinite outgoing tangent makes a step: the curve holds the first key's value until the
    // next key.
    AnimationCurve c{Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5)};
    c.preWrapMode = WrapMode::PingPong;
    const std::string text = Json::ToJson(c);
    EXPECT_EQ(text, R"({"keys":[{"time":0,"value":1,"inTangent":0,"outTangent":null},)"
                    R"({"time":1,"value":5,"inTangent":0,"outTangent":0}],"preWrapMode":4,"postWrapMode":8})");
    AnimationCurve back;
    ASSERT_TRUE(Json::FromJson(text, back));
    // In a curve key, null stands for an infinite tangent and is read back as one, unlike a plain
    // float field, where null keeps the old value. Evaluate(0.5) gives 1, the first key's value,
    // instead of something on the way to 5.
    EXPECT_TRUE(std::isinf(back.keys[0].outTangent));
    EXPECT_EQ(back.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(back.preWrapMode, WrapMode::PingPong);

    AnimationCurve unsorted;
    ASSERT_TRUE(Json::FromJson(R"({"keys":[{"time":2,"value":20},{"time":0,"value":0},{"time":1,"value":10}]})",
                               unsorted));
    // The keys arrive at times 2, 0, 1 and must end as 0, 1, 2. The value 20 at the last place
    // shows that whole keys move, not just their times.
    ASSERT_EQ(unsorted.length(), 3);
    EXPECT_EQ(unsorted.keys[0].time, 0.0f);
    EXPECT_EQ(unsorted.keys[2].value, 20.0f);
}

// ---- References through a resolver ---------------------------------------------------------------------------

namespace {

struct TestTexture : Asset {
    std::string TypeName() const override { return "Texture"; }
};
struct TestClip : Asset {
    std::string TypeName() const override { return "AudioClip"; }
};
// Shares only the Object base with FakeTurret, so it can be found by path and still be refused by
// a Ref<FakeTurret>.
struct FakeEntity : Object {};
struct FakeTurret : Object {
    // Marks the object destroyed while its storage lives on, so a Ref to it can still be examined.
    void Destroy() { MarkDestroyed(); }
};

// Two lookup tables that a test fills by hand. Assets are shared, but the objects are plain
// pointers to the test's locals, which must outlive any lookup through them.
struct FakeResolver : JsonResolver {
    std::map<std::string, std::shared_ptr<Asset>> assets;
    std::map<std::string, Object*> objects;
    std::shared_ptr<Asset> ResolveAsset(const std::string& name) override {
        auto it = assets.find(name);
        return it == assets.end() ? nullptr : it->second;
    }
    Object* ResolveObject(const std::string& path) override {
        auto it = objects.find(path);
        return it == objects.end() ? nullptr : it->second;
    }
    std::string NameOf(const Object* o) override {
        // Searches by address, so an object listed under two paths gets the first in map order.
        // The empty string for an unlisted object is what makes the writer put null.
        for (auto& [path, obj] : objects)
            if (obj == o) return path;
        return {};
    }
};

// Pairs narrow and wide types: skin and turret accept one type each, while sounds and anything
// accept any asset or object.
struct Linked {
    std::shared_ptr<TestTexture> skin;
    std::vector<std::shared_ptr<Asset>> sounds;
    Ref<FakeTurret> turret;
    Ref<Object> anything;
    HALVORN_REFLECT(Linked, skin, sounds, turret, anything)
};

template <class T>
std::shared_ptr<T> MakeAsset(const std::string& name) {
    auto a = std::make_shared<T>();
    // The name must equal the key the resolver stores the asset under, because the writer emits
    // this name and the reader looks it up.
    a->name = name;
    return a;
}

}  // namespace

TEST(Json, AssetsAndRefsGoThroughTheResolver) {
    FakeResolver resolver;
    auto skin = MakeAsset<TestTexture>("camo_winter");
    auto shot = MakeAsset<TestClip>("shot");
    FakeEntity hull;
    FakeTurret turret;
    resolver.assets = {{"camo_winter", skin}, {"shot", shot}};
    resolver.objects = {{"Tank/Hull", &hull}, {"Tank/Hull/Turret", &turret}};

    Linked in;
    in.skin = skin;
    // The null entry must keep its place in the list as null, so that later positions do not
    // shift.
    in.sounds = {shot, nullptr};
    in.turret = &turret;
    in.anything = &hull;
    const std::string text = Json::ToJson(in, &resolver);
    EXPECT_EQ(text, R"({"skin":"camo_winter","sounds":["shot",null],"turret":"Tank/Hull/Turret",)"
                    R"("anything":"Tank/Hull"})");

    Linked out;
    Json::Result res = Json::FromJson(text, out, &resolver);
    ASSERT_TRUE(res) << res.error;
    // Pointers are compared, not contents: reading has to link to the resolver's own asset and not
    // make another.
    EXPECT_EQ(out.skin, skin);
    EXPECT_EQ(out.sounds[0], shot);
    EXPECT_EQ(out.sounds[1], nullptr);
    EXPECT_EQ(out.turret.get(), &turret);
    EXPECT_EQ(out.anything.get(), &hull);

    // An object the resolver cannot name is written as null, with a warning.
    FakeTurret stray;
    Linked unnamed;
    unnamed.turret = &stray;
    TestSupport::LogCapture log;
    EXPECT_EQ(Json::ToJson(unnamed, &resolver), R"({"skin":null,"sounds":[],"turret":null,"anything":null})");
    EXPECT_TRUE(log.Contains("field 'turret' refers to an object without a path"));

    // A destroyed object is written as null.
    turret.Destroy();
    EXPECT_EQ(Json::ToJson(in, &resolver),
              R"({"skin":"camo_winter","sounds":["shot",null],"turret":null,"anything":"Tank/Hull"})");
}

TEST(Json, ReferencesOfTheWrongTypeOrToNothingAreErrors) {
    FakeResolver resolver;
    FakeEntity hull;
    resolver.assets = {{"shot", MakeAsset<TestClip>("shot")}};
    resolver.objects = {{"Tank/Hull", &hull}};
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"skin":"shot"})", "field 'skin': asset 'shot' is of type AudioClip, not the type this field holds"},
        {R"({"skin":"missing"})", "field 'skin': no asset named 'missing'"},
        {R"({"skin":3})", "field 'skin': expected an asset name or null, got a number"},
        {R"({"turret":"Tank/Hull"})", "field 'turret': 'Tank/Hull' is not of the type this field refers to"},
        {R"({"anything":"Tank/Gone"})", "field 'anything': no entity or component at 'Tank/Gone'"},
        {R"({"anything":{}})", "field 'anything': expected a path or null, got an object"},
    };
    // Finding nothing and finding the wrong type are separate errors: Tank/Gone has no entry,
    // while Tank/Hull exists but is not a FakeTurret.
    for (const Case& c : cases) {
        Linked out;
        Json::Result res = Json::FromJsonOverwrite(c.text, out, &resolver);
        EXPECT_FALSE(res) << c.text;
        EXPECT_NE(res.error.find(c.error), std::string::npos) << c.text << " gave: " << res.error;
    }
}

TEST(Json, WithoutAResolverRefsAndAssetsAreNull) {
    FakeTurret turret;
    Linked in;
    in.skin = MakeAsset<TestTexture>("camo_winter");
    in.turret = &turret;
    // An asset knows its own name; a path needs the resolver.
    EXPECT_EQ(Json::ToJson(in), R"({"skin":"camo_winter","sounds":[],"turret":null,"anything":null})");

    Linked out;
    // Set beforehand so the read has to clear it. With no resolver, a stored name counts as null
    // and not as an error, and the old link must not survive.
    out.turret = &turret;
    Json::Result res = Json::FromJsonOverwrite(R"({"skin":"camo_winter","turret":"Tank/Hull/Turret"})", out);
    EXPECT_TRUE(res) << res.error;
    EXPECT_EQ(out.skin, nullptr);
    EXPECT_FALSE(out.turret);
}
