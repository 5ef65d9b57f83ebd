// Helpers shared by the tests.
#include "tests/support/TestSupport.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace TestSupport {

// The name joins the process id, a counter shared by all TempDir objects in the process and a
// random number below 100000, so parallel test programs and repeated runs rarely collide.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("halvorn-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                         std::to_string(rd() % 100000));
        std::error_code ec;
        // True only when the folder was newly made. A name already taken gives false, and the loop
        // tries again with the next counter value.
        if (std::filesystem::create_directory(p, ec)) {
            path_ = p;
            break;
        }
    }
}

TempDir::~TempDir() {
    // The error code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
    // The callback holds this object's address, so the subscription must end before entries_ is
    // destroyed; the destructor's body does that.
    token_ = Engine::Debug::Subscribe([this](const std::string& m, const std::string&, Engine::LogType t) {
        entries_.push_back({m, t});
    });
}

LogCapture::~LogCapture() { Engine::Debug::Unsubscribe(token_); }

bool LogCapture::Contains(const std::string& f) const { return Count(f) > 0; }

// Counts messages, not occurrences: a message holding the fragment twice adds one.
int LogCapture::Count(const std::string& f) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.message.find(f) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountType(Engine::LogType t) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.type == t) ++n;
    return n;
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace TestSupport
