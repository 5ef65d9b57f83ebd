// The reflected JSON reader every store, content record and mod file goes through, on a record with a field of
// each kind it reads. What it reads must write back to a text that reads back the same.
#include "engine/assets/TextAsset.h"
#include "engine/core/AnimationCurve.h"
#include "engine/serial/Json.h"
#include "engine/serial/Reflect.h"
#include "fuzz/FuzzSupport.h"

#include <array>
#include <list>
#include <map>
#include <optional>

namespace {

// Reads arbitrary text into a record, writes it out, reads that text into a second record and
// writes again; the two texts must match. The resolver stands in for content, so asset references
// can be read by name in both passes.
enum class Kind : int { A = 0, B = 1, C = 7 };

// Used as a plain field, a list element and a map value, so nested records are tried in each
// position.
struct Inner {
    int count = 1;
    std::string label = "inner";
    std::vector<float> values;
    HALVORN_REFLECT(Inner, count, label, values)
};

struct Record {
    bool flag = false;
    int number = 3;
    unsigned int unsignedNumber = 4;
    std::int64_t big = 5;
    // Holds 0 to 255, so a number such as 300 in the text tries the reader on a value that does
    // not fit.
    std::uint8_t small = 6;
    short shortNumber = 7;
    float ratio = 0.5f;
    double precise = 0.25;
    std::string text = "text";
    // The values jump from 1 to 7, so a number such as 3 matches no enumerator; whatever is stored
    // for it must still survive the round trip.
    Kind kind = Kind::B;
    Engine::Vector2 v2{1.0f};
    Engine::Vector3 v3{2.0f};
    Engine::Vector4 v4{3.0f};
    Engine::Vector3Int cell{1, 2, 3};
    Engine::Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Color tint = Engine::Color::White();
    Inner inner;
    std::vector<Inner> list;
    std::list<std::string> names;
    std::array<int, 3> triple{1, 2, 3};
    std::map<std::string, Inner> byName;
    std::optional<int> maybe;
    std::vector<std::vector<int>> grid;
    std::shared_ptr<Engine::TextAsset> asset;
    Engine::AnimationCurve curve;
    HALVORN_REFLECT(Record, flag, number, unsignedNumber, big, small, shortNumber, ratio, precise, text, kind, v2, v3,
                    v4, cell, turn, tint, inner, list, names, triple, byName, maybe, grid, asset, curve)
};

// Names "Note" as an asset; everything else is none.
struct Resolver : Engine::JsonResolver {
    // Built once per resolver, so both reads of a run get the same asset object for the name.
    std::shared_ptr<Engine::TextAsset> note = [] {
        auto t = std::make_shared<Engine::TextAsset>();
        t->name = "Note";
        return t;
    }();
    std::shared_ptr<Engine::Asset> ResolveAsset(const std::string& name) override {
        return name == "Note" ? note : nullptr;
    }
    Engine::Object* ResolveObject(const std::string&) override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog();
    Resolver resolver;
    Record r;
    // The result is deliberately not checked: even when the text is refused, whatever the record
    // then holds must write and read back.
    Engine::Json::FromJsonOverwrite(Fuzz::Bytes(data, size), r, &resolver);
    const std::string once = Engine::Json::ToJson(r);
    Record again;
    if (!Engine::Json::FromJsonOverwrite(once, again, &resolver)) Fuzz::Fail("a record's own text does not read back: " + once);
    // Compares texts because the record defines no equality of its own.
    if (Engine::Json::ToJson(again) != once) Fuzz::Fail("a record's text changes when read back: " + once);
    return 0;
}
