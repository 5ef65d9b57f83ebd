// What the settings and progress stores share: where a store's file lives, reading it once into the live record,
// writing the record back whole and the save routine that runs one write at a time. Each store keeps its own
// record and defaults, what it does after reading and what starts a save. The record steps are templates over
// the record type, defined in EncryptedStoreRecord.h (it brings in the JSON layer): include that where they are
// called.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class DES;

class EncryptedStore {
public:
    // One store's file and how its saves look and pace themselves.
    struct Kind {
        // The file's name in the "saves" folder ("common.json").
        const char* fileName;
        // The store in log lines ("settings"), and the same with its verb ("settings are").
        const char* what;
        const char* whatIs;
        // The saving indicator is shown while a save runs; it is hidden at the end of every save either way.
        bool showPrompt = false;
        // How long a written save holds before the next one may write; 0 holds it to the end of the frame.
        float holdSeconds = 0.0f;
        // Logged after each written save; nothing when null.
        const char* writtenLog = nullptr;
    };

    explicit EncryptedStore(const Kind& kind) : kind_(kind) {}

    // Android and iOS: the player-data folder + "/saves/<fileName>"; elsewhere the game-data folder +
    // "/../saves/<fileName>".
    static std::string Storage(const char* fileName);
    std::string Storage() const { return Storage(kind_.fileName); }

    // Puts a fresh record (its defaults) into `record`, creates the file's folder when missing and reads the
    // file, if there is one, over the defaults; keys the file lacks keep their defaults. A file that cannot be
    // read, decrypted or used as a record leaves the defaults and is moved aside; when that fails, Write refuses
    // for the rest of the run so the file is not destroyed.
    template <class Record>
    void Load(Record& record, const DES& des, const std::string& keyText);

    // Encrypts the record's JSON text and replaces the file with it; false, logged, when it could not.
    template <class Record>
    bool Write(const Record& record, const DES& des, const std::string& keyText) const;

    // The save routine: waits until no other save of this store runs (`isSaving`), shows `prompt` if the kind
    // asks for it, writes with `write` at the end of the frame (so the record is written as it is then), holds,
    // hides `prompt`. A failed write ends the save at once; the next request tries again. The routine keeps
    // references to `isSaving` and `prompt`: run it on the component that owns them.
    Engine::Routine Save(bool& isSaving, const Engine::Ref<Engine::Entity>& prompt, std::function<bool()> write) const;

private:
    // The record steps without the record: `readJson` fills it from the file's JSON text and says whether that
    // was a usable record (on false it has put the defaults back).
    void LoadText(const DES& des, const std::string& keyText,
                  const std::function<bool(std::string_view json)>& readJson);
    bool WriteText(const DES& des, const std::string& keyText, const std::string& json) const;

    Kind kind_;
    // False when an unusable file could not be moved aside: saving would destroy it.
    bool mayWrite_ = true;
};

}  // namespace Halvorn::Core
