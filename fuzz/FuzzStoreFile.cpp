// The settings and progress stores: the file's Base64 text decoded and decrypted with the shipped cipher, and
// the JSON inside read into both records. The first byte picks what the rest is: a store file as found on disk,
// or the JSON inside one (which the cipher could otherwise hardly reach). Whatever a record reads, writing it
// and reading that back must give the same text: a save must always load again.
#include "engine/serial/Json.h"
#include "foundation/stores/AchievementData.h"
#include "foundation/stores/CommonData.h"
#include "foundation/stores/DES.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Halvorn::Core::AchievementData;
using Halvorn::Core::CommonData;

template <class Record>
void ReadAndWriteBack(std::string_view json) {
    Record r;
    Engine::Json::FromJsonOverwrite(json, r);
    const std::string once = Engine::Json::ToJson(r);
    Record again;
    if (!Engine::Json::FromJsonOverwrite(once, again)) Fuzz::Fail("a record's own text does not read back: " + once);
    if (Engine::Json::ToJson(again) != once) Fuzz::Fail("a record's text changes when read back: " + once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Fuzz::QuietLog();
    const auto& cipher = Halvorn::Core::StoreCipherSettings::Current();
    static const Halvorn::Core::DES des(cipher.keyVector);
    const std::string_view rest = Fuzz::Bytes(data + 1, size - 1);
    std::string json;
    if (data[0] & 1) {
        json.assign(rest);
        const std::string stored = des.DesEncrypt(json, cipher.keyText);
        if (!json.empty() && des.DesDecrypt(stored, cipher.keyText) != json) Fuzz::Fail("the cipher does not give back what it hid");
    } else {
        json = des.DesDecrypt(std::string(rest), cipher.keyText);
    }
    ReadAndWriteBack<CommonData>(json);
    ReadAndWriteBack<AchievementData>(json);
    return 0;
}
