// Parsing and applying value processors.
#include "engine/input/InputProcessor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace Engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool ParseFloat(std::string_view s, float& out) {
    s = Trim(s);
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool ParseBool(std::string_view s, bool& out) {
    s = Trim(s);
    if (s == "true") return (out = true), true;
    if (s == "false") return (out = false), true;
    return false;
}

float DeadzoneOne(float v, float lo, float hi) {
    const float a = std::abs(v);
    if (a < lo) return 0.0f;
    if (a > hi || hi <= lo) return v < 0 ? -1.0f : 1.0f;
    const float t = (a - lo) / (hi - lo);
    return v < 0 ? -t : t;
}

// "Name(k=v,k=v)" or "Name".
bool ParseOne(std::string_view text, InputProcessor& p, std::string& error) {
    text = Trim(text);
    std::string_view name = text;
    std::map<std::string, std::string, std::less<>> params;
    if (auto open = text.find('('); open != std::string_view::npos) {
        if (text.back() != ')') {
            error = "processor \"" + std::string(text) + "\" has no closing parenthesis";
            return false;
        }
        name = Trim(text.substr(0, open));
        std::string_view inner = text.substr(open + 1, text.size() - open - 2);
        while (!Trim(inner).empty()) {
            auto comma = inner.find(',');
            std::string_view item = inner.substr(0, comma);
            inner = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
            auto eq = item.find('=');
            if (eq == std::string_view::npos) {
                error = "processor \"" + std::string(name) + "\" has a parameter without a value: \"" +
                        std::string(Trim(item)) + "\"";
                return false;
            }
            params[std::string(Trim(item.substr(0, eq)))] = std::string(Trim(item.substr(eq + 1)));
        }
    }

    auto number = [&](const char* key, float& out) {
        auto it = params.find(key);
        if (it == params.end()) return true;
        if (ParseFloat(it->second, out)) {
            params.erase(it);
            return true;
        }
        error = "processor \"" + std::string(name) + "\": " + key + " is not a number: \"" + it->second + "\"";
        return false;
    };
    auto flag = [&](const char* key, bool& out) {
        auto it = params.find(key);
        if (it == params.end()) return true;
        if (ParseBool(it->second, out)) {
            params.erase(it);
            return true;
        }
        error = "processor \"" + std::string(name) + "\": " + key + " is not true or false: \"" + it->second + "\"";
        return false;
    };

    bool ok = true;
    if (name == "Scale") {
        p.kind = InputProcessor::Kind::Scale;
        ok = number("factor", p.factor);
    } else if (name == "ScaleVector2") {
        p.kind = InputProcessor::Kind::ScaleVector2;
        ok = number("x", p.scale.x) && number("y", p.scale.y);
    } else if (name == "InvertVector2") {
        p.kind = InputProcessor::Kind::InvertVector2;
        ok = flag("invertX", p.invertX) && flag("invertY", p.invertY);
    } else if (name == "AxisDeadzone") {
        p.kind = InputProcessor::Kind::AxisDeadzone;
        ok = number("min", p.min) && number("max", p.max);
    } else {
        error = "unknown processor \"" + std::string(name) + "\"";
        return false;
    }
    if (ok && !params.empty()) {
        error = "processor \"" + std::string(name) + "\" has no parameter \"" + params.begin()->first + "\"";
        return false;
    }
    return ok;
}

}  // namespace

Vector2 InputProcessor::Apply(const Vector2& v) const {
    switch (kind) {
        case Kind::Scale: return v * factor;
        case Kind::ScaleVector2: return v * scale;
        case Kind::InvertVector2: return {invertX ? -v.x : v.x, invertY ? -v.y : v.y};
        case Kind::AxisDeadzone: return {DeadzoneOne(v.x, min, max), DeadzoneOne(v.y, min, max)};
    }
    return v;
}

bool InputProcessor::ParseList(std::string_view text, std::vector<InputProcessor>& out, std::string& error) {
    std::vector<InputProcessor> list;
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        if (!atEnd && text[i] == '(') ++depth;
        if (!atEnd && text[i] == ')') --depth;
        if (atEnd || (text[i] == ',' && depth == 0)) {
            std::string_view item = Trim(text.substr(start, i - start));
            start = i + 1;
            if (item.empty()) {
                if (atEnd && list.empty()) break;  // an empty list
                error = "empty processor in \"" + std::string(text) + "\"";
                return false;
            }
            InputProcessor p;
            if (!ParseOne(item, p, error)) return false;
            list.push_back(p);
        }
    }
    out = std::move(list);
    return true;
}

Vector2 InputProcessor::ApplyAll(const std::vector<InputProcessor>& list, Vector2 v) {
    for (const auto& p : list) v = p.Apply(v);
    return v;
}

}  // namespace Engine
