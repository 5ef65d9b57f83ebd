// The load, write and save steps the settings and progress stores share.
#include "foundation/stores/EncryptedStore.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "foundation/stores/StoreFile.h"

namespace Halvorn::Core {

std::string EncryptedStore::Storage(const char* fileName) {
    if (Engine::Platform::Current() == Engine::RuntimePlatform::Android ||
        Engine::Platform::Current() == Engine::RuntimePlatform::IPhonePlayer)
        return Engine::Paths::PersistentDataPath() + "/saves/" + fileName;
    return Engine::Paths::DataPath() + "/../saves/" + fileName;
}

void EncryptedStore::LoadText(const DES& des, const std::string& keyText,
                              const std::function<bool(std::string_view json)>& readJson) {
    const std::string path = Storage();
    Engine::FileSystem::CreateDirectory(StoreFile::Folder(path));
    mayWrite_ = StoreFile::Load(path, des, keyText, kind_.what, readJson);
}

bool EncryptedStore::WriteText(const DES& des, const std::string& keyText, const std::string& json) const {
    if (!mayWrite_) {
        Engine::Debug::LogError(std::string("The ") + kind_.whatIs + " not saved in this run: " + Storage() +
                                " could not be read and could not be moved aside");
        return false;
    }
    return StoreFile::Write(Storage(), des, keyText, json, kind_.what);
}

Engine::Routine EncryptedStore::Save(bool& isSaving, const Engine::Ref<Engine::Entity>& prompt,
                                     std::function<bool()> write) const {
    while (isSaving) co_await Engine::WaitForEndOfFrame();
    isSaving = true;
    if (kind_.showPrompt && prompt) prompt->SetActive(true);
    co_await Engine::WaitForEndOfFrame();
    // The state written is the state now, so several changes in one frame give several writes of the last one.
    // A failed write ends the save at once; the next change tries again.
    const bool written = write();
    if (written) {
        if (kind_.holdSeconds > 0.0f) co_await Engine::WaitForSeconds(kind_.holdSeconds);
        else co_await Engine::WaitForEndOfFrame();
    }
    if (prompt) prompt->SetActive(false);
    isSaving = false;
    if (written && kind_.writtenLog) Engine::Debug::Log(kind_.writtenLog);
}

}  // namespace Halvorn::Core
