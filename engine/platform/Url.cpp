// Browser launch through xdg-open, started directly with an argument list (no shell sees the address).
#include "engine/platform/Url.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Engine {

namespace {

std::mutex gMutex;
std::vector<std::string> gOpened;

bool TestsRunning() {
    const char* t = std::getenv("HALVORN_TEST");
    return t && std::strcmp(t, "1") == 0;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != prefix[i]) return false;
    }
    return true;
}

// An http(s) address with a host and no control characters or blanks.
bool IsWebAddress(const std::string& url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

bool Url::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogWarning("Refused to open \"" + url + "\": only http and https web addresses are opened");
        return false;
    }
    if (TestsRunning()) {
        std::lock_guard<std::mutex> lock(gMutex);
        gOpened.push_back(url);
        return true;
    }
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Debug::LogError(std::string("Cannot start xdg-open to open a web page: ") + std::strerror(rc));
        return false;
    }
    // xdg-open hands the address to the browser and exits; reap it off the frame loop so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::vector<std::string> Url::Opened() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gOpened;
}

void Url::ClearOpened() {
    std::lock_guard<std::mutex> lock(gMutex);
    gOpened.clear();
}

namespace {
const GameStateRegistrar kUrlState{"Engine::Url", {GameState::kEngineLayer, 0}, &Url::ClearOpened};
}

}  // namespace Engine
