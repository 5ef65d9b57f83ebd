// The record steps of an encrypted store: a plain record read from and written as its file's JSON text.
// Included by the stores' sources only, as it brings in the JSON layer.
#pragma once

#include "engine/serial/Json.h"
#include "foundation/stores/EncryptedStore.h"

namespace Halvorn::Core {

template <class Record>
void EncryptedStore::Load(Record& record, const DES& des, const std::string& keyText) {
    record = Record{};
    LoadText(des, keyText, [&record](std::string_view json) {
        if (Engine::Json::FromJsonOverwrite(json, record)) return true;
        record = Record{};
        return false;
    });
}

template <class Record>
bool EncryptedStore::Write(const Record& record, const DES& des, const std::string& keyText) const {
    return WriteText(des, keyText, Engine::Json::ToJson(record));
}

}  // namespace Halvorn::Core
