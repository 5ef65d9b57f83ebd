// JSON readers for content payloads, with the field path in every error. Used only inside engine/assets.
#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace Engine {

using Json = nlohmann::ordered_json;

// Thrown by the readers below and caught where a bundle entry or resource file is decoded, so a bad field
// becomes one log line ("payload.size.x: must be a number") instead of a half-built asset.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& field, const std::string& what)
        : std::runtime_error(field.empty() ? what : field + ": " + what) {}
};

namespace AssetJson {

inline std::string Field(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
inline std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

inline void RequireObject(const Json& j, const std::string& path) {
    if (!j.is_object()) throw ContentError(path, "must be an object");
}

// Member of an object, or null when absent.
inline const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

inline float Float(const Json& obj, const char* key, const std::string& path, float fallback) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) throw ContentError(Field(path, key), "must be a number");
    double d = v->get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) throw ContentError(Field(path, key), "is out of range");
    return static_cast<float>(d);
}

inline int Int(const Json& obj, const char* key, const std::string& path, int fallback) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_number_integer()) throw ContentError(Field(path, key), "must be a whole number");
    if (v->is_number_unsigned() ? v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                : (v->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                   v->get<std::int64_t>() > std::numeric_limits<int>::max()))
        throw ContentError(Field(path, key), "is out of range");
    return v->get<int>();
}

inline bool Bool(const Json& obj, const char* key, const std::string& path, bool fallback) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw ContentError(Field(path, key), "must be true or false");
    return v->get<bool>();
}

inline std::string String(const Json& obj, const char* key, const std::string& path, const std::string& fallback) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_string()) throw ContentError(Field(path, key), "must be a string");
    return v->get<std::string>();
}

inline std::string RequiredString(const Json& obj, const char* key, const std::string& path) {
    const Json* v = Member(obj, key);
    if (!v) throw ContentError(Field(path, key), "is missing");
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        throw ContentError(Field(path, key), "must be a non-empty string");
    return v->get<std::string>();
}

inline Vector2 Vec2(const Json& obj, const char* key, const std::string& path, Vector2 fallback) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    std::string p = Field(path, key);
    RequireObject(*v, p);
    return {Float(*v, "x", p, fallback.x), Float(*v, "y", p, fallback.y)};
}

inline Vector3 Vec3(const Json& obj, const char* key, const std::string& path, Vector3 fallback) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    std::string p = Field(path, key);
    RequireObject(*v, p);
    return {Float(*v, "x", p, fallback.x), Float(*v, "y", p, fallback.y), Float(*v, "z", p, fallback.z)};
}

inline Color ColorValue(const Json& v, const std::string& p, Color fallback) {
    RequireObject(v, p);
    return {Float(v, "r", p, fallback.r), Float(v, "g", p, fallback.g), Float(v, "b", p, fallback.b),
            Float(v, "a", p, fallback.a)};
}

inline Color ColorField(const Json& obj, const char* key, const std::string& path, Color fallback) {
    const Json* v = Member(obj, key);
    return v ? ColorValue(*v, Field(path, key), fallback) : fallback;
}

}  // namespace AssetJson
}  // namespace Engine
