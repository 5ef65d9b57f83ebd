// Reflected records to and from JSON: the text form of the stores, content records and exported vehicle data.
#pragma once

// The text form, which save files depend on:
// - a record is one object whose keys are its field names in declaration order; no white space anywhere;
// - nested records are objects, vectors/lists/arrays are arrays, std::map<std::string, T> is an object;
// - Vector2/3/4 and the int vectors are {"x":..,"y":..(,"z":..)(,"w":..)}, Quaternion {"x","y","z","w"},
//   Color {"r","g","b","a"}; enums are their integer values; bools true/false;
// - floats are the shortest text that reads back to the same float (std::to_chars on the float itself:
//   0.1f -> 0.1, 10.0f -> 10, 1e-7f -> 1e-07), doubles likewise at double precision; minus zero is -0.0;
// - a non-finite float or double is written as null (with a warning in the log), and reading null into a float
//   or double keeps the value it had, so a bad number never turns into a made-up one;
// - std::function callbacks are not written and not read;
// - std::optional: the value, or null when empty;
// - std::shared_ptr<T> to an asset: the asset's name, or null; Ref<T>: the path the resolver gives, or null;
// - AnimationCurve: {"keys":[{"time","value","inTangent","outTangent"}..],"preWrapMode":int,"postWrapMode":int},
//   where an infinite (step) tangent is written as null and null in a tangent reads back as a step.
//
// Reading overwrites: keys that are missing keep the record's current values, unknown keys are ignored, and
// lists, maps and optionals read from the text replace what was there. A value of the wrong type is reported
// with its field path ("field 'vehicles[2].armour': expected a number, got a string") and leaves that field as
// it was; reading carries on, so the record holds everything that could be read and the caller decides whether
// to keep it. Ints accept integral numbers only (3.0 reads as 3, 3.5 is an error) within the field type's range;
// floats accept ints. Malformed or truncated text changes nothing and gives the parse error. Nothing here throws.
// The calls share no state, so loader threads may use them (the resolver passed in is the caller's business).

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/serial/JsonResolver.h"
#include "engine/serial/Reflect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class AnimationCurve;

namespace Json {

struct Result {
    bool ok = true;
    // Every problem found, separated by "; ", each naming its field path.
    std::string error;
    explicit operator bool() const { return ok; }
};

}  // namespace Json

// Builds the compact text. Used by Json::ToJson; other code rarely needs it directly.
class JsonWriter {
public:
    explicit JsonWriter(JsonResolver* resolver = nullptr);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);

    void Null();
    void Bool(bool v);
    void Int(long long v);
    void UInt(unsigned long long v);
    void Float(float v);
    void Double(double v);
    void String(std::string_view v);
    void Curve(const AnimationCurve& c);
    void ObjectRef(const Object* o);
    void AssetRef(const Asset* a);

    std::string Take() { return std::move(out_); }

private:
    struct Frame {
        std::string_view key;
        std::size_t count = 0;
        bool array = false;
    };
    void BeforeValue();
    std::string Path() const;

    std::string out_;
    std::vector<Frame> frames_;
    JsonResolver* resolver_;
    bool needComma_ = false;
};

// Walks a parsed document with a cursor that follows the record's fields. Used by Json::FromJson*.
class JsonReader {
public:
    explicit JsonReader(JsonResolver* resolver = nullptr);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    // Parses the text and puts the cursor on its top value. False (with the reason recorded) on bad text.
    bool Parse(std::string_view text);

    // Reads of the value under the cursor. Each returns false and records an error when the value does not fit;
    // the output is then left as it was.
    bool IsNull() const;
    bool Read(bool& out);
    bool ReadSigned(long long& out, long long lo, long long hi);
    bool ReadUnsigned(unsigned long long& out, unsigned long long hi);
    bool Read(float& out);   // null keeps out
    bool Read(double& out);  // null keeps out
    bool Read(std::string& out);
    void Read(AnimationCurve& out);

    enum class Found { Null, Object, Failed };
    // A reference: null, "" and any path when there is no resolver read as Null.
    Found ReadObjectRef(Object*& out, std::string& path);
    Found ReadAssetRef(std::shared_ptr<Asset>& out, std::string& name);

    // Containers. Enter* moves the cursor to a child, Leave moves it back to the parent.
    bool BeginObject();  // true when the value under the cursor is an object
    bool EnterMember(std::string_view key);  // false when the current object has no such key
    std::size_t MemberCount() const;
    std::string_view MemberKey(std::size_t i) const;
    void EnterMemberAt(std::size_t i);
    bool BeginArray(std::size_t& count);  // true when the value under the cursor is an array
    void EnterElement(std::size_t i);
    void Leave();

    // Records a problem with the value under the cursor, prefixed with its field path.
    void Error(std::string_view message);
    JsonResolver* resolver() const { return resolver_; }
    Json::Result TakeResult();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    JsonResolver* resolver_;
};

namespace Json {
namespace Detail {

template <class T> struct IsStdFunction : std::false_type {};
template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsList : std::false_type {};
template <class T, class A> struct IsList<std::list<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q> struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};
template <class T> struct IsGlmQuat : std::false_type {};
template <class T, glm::qualifier Q> struct IsGlmQuat<glm::qua<T, Q>> : std::true_type {};
template <class> inline constexpr bool kUnsupported = false;

inline constexpr const char* kAxisNames[4] = {"x", "y", "z", "w"};

template <class T> void Write(JsonWriter& w, const T& v);
template <class T> void Read(JsonReader& r, T& v);

template <class T>
void Member(JsonReader& r, const char* key, T& v) {
    if (r.EnterMember(key)) {
        Read(r, v);
        r.Leave();
    }
}

struct FieldWriter {
    JsonWriter& w;
    template <class F>
    void operator()(const char* name, const F& f) const {
        if constexpr (!IsStdFunction<std::remove_cv_t<F>>::value) {
            w.Key(name);
            Write(w, f);
        }
    }
};

struct FieldReader {
    JsonReader& r;
    template <class F>
    void operator()(const char* name, F& f) const {
        if constexpr (!IsStdFunction<std::remove_cv_t<F>>::value) {
            static_assert(!std::is_const_v<F>, "a const field cannot be read from JSON");
            Member(r, name, f);
        }
    }
};

template <class T>
void Write(JsonWriter& w, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        Write(w, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) w.Int(static_cast<long long>(v));
        else w.UInt(static_cast<unsigned long long>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Double(static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(v);
    } else if constexpr (std::is_same_v<T, Color>) {
        w.BeginObject();
        w.Key("r"); w.Float(v.r);
        w.Key("g"); w.Float(v.g);
        w.Key("b"); w.Float(v.b);
        w.Key("a"); w.Float(v.a);
        w.EndObject();
    } else if constexpr (IsGlmVec<T>::value) {
        w.BeginObject();
        for (glm::length_t i = 0; i < T::length(); ++i) {
            w.Key(kAxisNames[i]);
            Write(w, v[i]);
        }
        w.EndObject();
    } else if constexpr (IsGlmQuat<T>::value) {
        w.BeginObject();
        w.Key("x"); Write(w, v.x);
        w.Key("y"); Write(w, v.y);
        w.Key("z"); Write(w, v.z);
        w.Key("w"); Write(w, v.w);
        w.EndObject();
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        w.Curve(v);
    } else if constexpr (IsRef<T>::value) {
        w.ObjectRef(v.get());
    } else if constexpr (IsSharedPtr<T>::value) {
        static_assert(std::is_base_of_v<Asset, typename T::element_type>,
                      "only shared pointers to assets can be written to JSON");
        w.AssetRef(v.get());
    } else if constexpr (IsOptional<T>::value) {
        if (v) Write(w, *v);
        else w.Null();
    } else if constexpr (IsVector<T>::value || IsList<T>::value || IsStdArray<T>::value) {
        w.BeginArray();
        for (const auto& e : v) Write(w, e);
        w.EndArray();
    } else if constexpr (IsStringMap<T>::value) {
        w.BeginObject();
        for (const auto& [key, e] : v) {
            w.Key(key);
            Write(w, e);
        }
        w.EndObject();
    } else if constexpr (Reflected<T>) {
        w.BeginObject();
        v.Reflect(FieldWriter{w});
        w.EndObject();
    } else {
        static_assert(kUnsupported<T>, "this type cannot be written to JSON; give it a HALVORN_REFLECT list");
    }
}

template <class T>
void Read(JsonReader& r, T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        r.Read(v);
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(v);
        Read(r, raw);
        v = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            long long x = 0;
            if (r.ReadSigned(x, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) v = static_cast<T>(x);
        } else {
            unsigned long long x = 0;
            if (r.ReadUnsigned(x, std::numeric_limits<T>::max())) v = static_cast<T>(x);
        }
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        r.Read(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = static_cast<double>(v);
        if (r.Read(d)) v = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        r.Read(v);
    } else if constexpr (std::is_same_v<T, Color>) {
        if (!r.BeginObject()) return;
        Member(r, "r", v.r);
        Member(r, "g", v.g);
        Member(r, "b", v.b);
        Member(r, "a", v.a);
    } else if constexpr (IsGlmVec<T>::value) {
        if (!r.BeginObject()) return;
        for (glm::length_t i = 0; i < T::length(); ++i) Member(r, kAxisNames[i], v[i]);
    } else if constexpr (IsGlmQuat<T>::value) {
        if (!r.BeginObject()) return;
        Member(r, "x", v.x);
        Member(r, "y", v.y);
        Member(r, "z", v.z);
        Member(r, "w", v.w);
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        r.Read(v);
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_cvref_t<decltype(*v.get())>;
        Object* o = nullptr;
        std::string path;
        switch (r.ReadObjectRef(o, path)) {
            case JsonReader::Found::Null: v = nullptr; break;
            case JsonReader::Found::Failed: break;
            case JsonReader::Found::Object:
                if (auto* t = dynamic_cast<Target*>(o)) v = t;
                else r.Error("'" + path + "' is not of the type this field refers to");
                break;
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        using Target = typename T::element_type;
        static_assert(std::is_base_of_v<Asset, Target>, "only shared pointers to assets can be read from JSON");
        std::shared_ptr<Asset> a;
        std::string name;
        switch (r.ReadAssetRef(a, name)) {
            case JsonReader::Found::Null: v = nullptr; break;
            case JsonReader::Found::Failed: break;
            case JsonReader::Found::Object:
                if (auto t = std::dynamic_pointer_cast<Target>(a)) v = std::move(t);
                else r.Error("asset '" + name + "' is of type " + a->TypeName() + ", not the type this field holds");
                break;
        }
    } else if constexpr (IsOptional<T>::value) {
        if (r.IsNull()) {
            v.reset();
            return;
        }
        if (!v) v.emplace();
        Read(r, *v);
    } else if constexpr (IsVector<T>::value || IsList<T>::value) {
        std::size_t n = 0;
        if (!r.BeginArray(n)) return;
        T items;
        if constexpr (IsVector<T>::value) items.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            typename T::value_type e{};
            r.EnterElement(i);
            Read(r, e);
            r.Leave();
            items.push_back(std::move(e));
        }
        v = std::move(items);
    } else if constexpr (IsStdArray<T>::value) {
        std::size_t n = 0;
        if (!r.BeginArray(n)) return;
        if (n != v.size())
            r.Error("expected " + std::to_string(v.size()) + " elements, got " + std::to_string(n));
        for (std::size_t i = 0; i < n && i < v.size(); ++i) {
            r.EnterElement(i);
            Read(r, v[i]);
            r.Leave();
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!r.BeginObject()) return;
        T items;
        const std::size_t n = r.MemberCount();
        for (std::size_t i = 0; i < n; ++i) {
            auto& e = items[std::string(r.MemberKey(i))];
            r.EnterMemberAt(i);
            Read(r, e);
            r.Leave();
        }
        v = std::move(items);
    } else if constexpr (Reflected<T>) {
        if (!r.BeginObject()) return;
        v.Reflect(FieldReader{r});
    } else {
        static_assert(kUnsupported<T>, "this type cannot be read from JSON; give it a HALVORN_REFLECT list");
    }
}

Result Failure(const char* what);

}  // namespace Detail

// Compact JSON of a record (or of any supported value), fields in declaration order.
template <class T>
std::string ToJson(const T& value, JsonResolver* resolver = nullptr) {
    JsonWriter w(resolver);
    Detail::Write(w, value);
    return w.Take();
}

// Reads text into an existing record: missing keys keep their values, unknown keys are ignored.
template <class T>
Result FromJsonOverwrite(std::string_view text, T& value, JsonResolver* resolver = nullptr) {
    try {
        JsonReader r(resolver);
        if (r.Parse(text)) Detail::Read(r, value);
        return r.TakeResult();
    } catch (const std::exception& e) {
        return Detail::Failure(e.what());
    } catch (...) {
        return Detail::Failure("unknown exception");
    }
}

// Reads text into a default-constructed record, which then replaces `out` (also when reading failed).
template <class T>
Result FromJson(std::string_view text, T& out, JsonResolver* resolver = nullptr) {
    T fresh{};
    Result res = FromJsonOverwrite(text, fresh, resolver);
    out = std::move(fresh);
    return res;
}

}  // namespace Json
}  // namespace Engine
