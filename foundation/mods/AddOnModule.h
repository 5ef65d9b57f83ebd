// One add-on code module loaded from a mod folder: the open shared library and the add-on types it lists.
#pragma once

#include <memory>
#include <string>

struct HalvornAddOnModule;
struct HalvornAddOnType;

namespace Halvorn::Core {

class AddOnModule {
public:
    // Opens the library and asks its entry point for its types. Null, with the reason in `error`, when the file
    // is not a library this platform can load, lacks the entry point, or answers with something unusable.
    static std::shared_ptr<AddOnModule> Load(const std::string& path, std::string& error);
    ~AddOnModule();
    AddOnModule(const AddOnModule&) = delete;
    AddOnModule& operator=(const AddOnModule&) = delete;

    const std::string& path() const { return path_; }
    int typeCount() const;
    const HalvornAddOnType& type(int i) const;
    // The module's text for its last failed method, "" when it gives none.
    std::string LastError() const;

    // The file name pattern of add-on modules on this platform ("*.so" on Linux).
    static const char* FilePattern();

private:
    AddOnModule() = default;
    std::string path_;
    void* handle_ = nullptr;
    const HalvornAddOnModule* info_ = nullptr;
};

}  // namespace Halvorn::Core
