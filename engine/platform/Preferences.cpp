// Preferences store: an ordered JSON object of ints, floats and strings.
#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

namespace {

using Value = std::variant<int, float, std::string>;

// Holds the preferences in memory and mirrors them to one JSON file. Each public method that
// touches the store locks the mutex of the single Store from S(), and the file is read on the
// first access that needs its values. A change goes through the entries list and then SaveLocked,
// which rewrites the whole file. The Locked methods and Find expect the mutex to be held already;
// it is not recursive, so they must not call the public methods.
struct Store {
    std::mutex mutex;
    std::string path;  // empty: the default file in the player-data folder
    bool loaded = false;
    // False after an unreadable file could not be moved aside: writing would replace it.
    bool writable = true;
    // Keys keep the order they were first set in, so the file reads the same from one write to the next.
    std::vector<std::pair<std::string, Value>> entries;

    // The default is worked out on first request and then remembered in path, until SetFilePath
    // sets it again.
    std::string FileLocked() {
        if (path.empty()) path = Paths::PersistentDataPath() + "/prefs.json";
        return path;
    }

    // The pointer leads into the vector, so it is valid only until entries grows, shrinks or is
    // cleared, and only while the lock is held.
    Value* Find(const std::string& key) {
        for (auto& e : entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }

    void LoadLocked();
    bool SaveLocked();

    void SetLocked(const std::string& key, Value v) {
        // Loading comes first, so that the write below carries the keys already in the file and
        // not just this one.
        LoadLocked();
        if (Value* old = Find(key)) {
            // Variants compare type as well as value, so replacing int 5 with the string "5"
            // counts as a change and is written.
            if (*old == v) return;  // callers may set the same value every frame
            *old = std::move(v);
        } else {
            entries.emplace_back(key, std::move(v));
        }
        // The result is not passed on: after a failed write the new value still stands in memory.
        SaveLocked();
    }
};

// Accepts only whole numbers in int range and leaves out untouched otherwise. The parser stores 3
// as unsigned and -7 as signed, hence two branches; is_number_integer is also true for unsigned
// values, so the unsigned test must come first. 99999999999 is above 2147483647 and is refused.
bool FitsInt(const nlohmann::ordered_json& v, int& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

Store& S() {
    static Store s;
    return s;
}

void Store::LoadLocked() {
    if (loaded) return;
    // Set before reading, so a missing or broken file is handled once and not again at each
    // access.
    loaded = true;
    writable = true;
    entries.clear();
    const std::string file = FileLocked();
    // A missing file is the normal first run: no entries, no message, and writing stays allowed.
    if (!FileSystem::Exists(file)) return;

    auto text = FileSystem::ReadAllText(file);
    nlohmann::ordered_json doc;
    bool ok = text.has_value();
    if (ok) {
        // With exceptions turned off, broken or empty text yields a discarded value, which the
        // next line tests along with the top-level type.
        doc = nlohmann::ordered_json::parse(*text, nullptr, false);
        ok = !doc.is_discarded() && doc.is_object();
    }
    if (!ok) {
        Debug::LogError("Preferences file " + file +
                        (text ? " is not a JSON object of preferences" : " cannot be read") + "; using defaults");
        // Once the bad file is moved away its path is free for a fresh one. If the move fails, the
        // next save would overwrite it, so saving is turned off instead.
        if (!FileSystem::MoveAsideBad(file)) {
            writable = false;
            Debug::LogError("Preferences will not be saved in this run, so that " + file + " is kept");
        }
        return;
    }

    bool dropped = false;
    // The ordered JSON type iterates in file order, which carries the key order over into entries.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) {
            entries.emplace_back(it.key(), v.get<std::string>());
        } else if (int i = 0; FitsInt(v, i)) {
            // The number's form in the file decides its type: 2 loads as an int, 2.0 as a float.
            entries.emplace_back(it.key(), i);
        } else if (v.is_number_float() && std::isfinite(v.get<double>()) &&
                   std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()) {
            // The range test before the cast matters: 1e39 is a finite double but too large for a
            // float, so it ends in the ignored branch.
            entries.emplace_back(it.key(), static_cast<float>(v.get<double>()));
        } else {
            Debug::LogWarning("Preferences file " + file + ": key \"" + it.key() +
                              "\" holds no int, float or string and is ignored");
            dropped = true;
        }
    }
    // The next write would drop those keys; keep the original for whoever wants them back.
    if (dropped && !FileSystem::MoveAsideBad(file)) {
        // The entries that could be read stay usable in memory; only writing stops.
        writable = false;
        Debug::LogError("Preferences will not be saved in this run, so that " + file + " is kept");
    }
}

bool Store::SaveLocked() {
    // Does nothing when called after a load. When Save is the very first call, it brings in the
    // file's content, which would otherwise be replaced by an empty object.
    LoadLocked();
    if (!writable) return false;
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            doc[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // Through the float's shortest text, so 0.1f is written as 0.1 and still reads back as 0.1f.
            char buf[32];
            // to_chars without a format gives the shortest text that reads back as the same float.
            // A plain cast of 0.1f would put 0.10000000149011612 in the file.
            auto res = std::to_chars(buf, buf + sizeof buf, *f);
            double d = static_cast<double>(*f);
            std::from_chars(buf, res.ptr, d);
            // Stored as a double, so 2.0f is written as 2.0 and loads as a float again, not as an
            // int.
            doc[key] = d;
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    std::string text;
    try {
        text = doc.dump();
    } catch (const nlohmann::ordered_json::type_error&) {
        // JSON text must be UTF-8; rather than lose the whole file, store the odd bytes as U+FFFD.
        Debug::LogWarning("Preferences file " + FileLocked() +
                          ": a value is not valid UTF-8 text; its invalid bytes are written as U+FFFD");
        // Only the text on disk changes; entries keeps the original bytes until the file is next
        // loaded.
        text = doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    return FileSystem::WriteAllText(FileLocked(), text);
}

}  // namespace

bool Preferences::HasKey(const std::string& key) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.LoadLocked();
    return s.Find(key) != nullptr;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.LoadLocked();
    const Value* v = s.Find(key);
    // get_if gives null when the stored type differs, so a missing key and a key of another type
    // both lead to the default, with no conversion.
    const std::string* str = v ? std::get_if<std::string>(v) : nullptr;
    return str ? *str : defaultValue;
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.LoadLocked();
    const Value* v = s.Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.LoadLocked();
    const Value* v = s.Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.SetLocked(key, value);
}

void Preferences::SetInt(const std::string& key, int value) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.SetLocked(key, value);
}

void Preferences::SetFloat(const std::string& key, float value) {
    // Refused before the store is touched, so an earlier value of the key stays as it was.
    if (!std::isfinite(value)) {
        Debug::LogWarning("Preference \"" + key + "\" not set: its value is not a finite number");
        return;
    }
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.SetLocked(key, value);
}

void Preferences::DeleteKey(const std::string& key) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.LoadLocked();
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
        if (it->first == key) {
            // A key occurs once in entries, so the search can end here; going on with the erased
            // iterator would be invalid. An unknown key causes no write.
            s.entries.erase(it);
            s.SaveLocked();
            return;
        }
    }
}

void Preferences::DeleteAll() {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Must precede the clear: otherwise SaveLocked would load the file itself and write the old
    // entries back.
    s.LoadLocked();
    s.entries.clear();
    s.SaveLocked();
}

bool Preferences::Save() {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.SaveLocked();
}

void Preferences::SetFilePath(const std::string& path) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.path = path;
    // Only marks the store as unread; the new file is opened at the next access, even when the
    // path is the same as before.
    s.loaded = false;
    s.entries.clear();
}

std::string Preferences::FilePath() {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.FileLocked();
}

}  // namespace Engine
