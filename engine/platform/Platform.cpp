// Running platform value and the Linux probe of the device facts.
#include "engine/platform/Platform.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <sys/utsname.h>
#include <unistd.h>

namespace Engine {

namespace {

// Keeps the platform the program acts as, and device facts gathered from Linux system calls and
// files. The platform is a lone atomic read without the lock; the mobile override and the cached
// facts share the mutex. Changing the platform alters what IsMobile and OSName answer but not the
// device facts. Those are probed at the first SystemInfo call and kept until Reset, unless
// SetSystemInfo supplies them.
std::atomic<RuntimePlatform> gPlatform{RuntimePlatform::LinuxPlayer};
std::mutex gMutex;
// Three states: no value lets the platform decide, while true or false overrules it.
std::optional<bool> gMobileOverride;
std::optional<DeviceInfo> gInfo;

std::string Trim(std::string s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    // Text of nothing but whitespace gives an empty string, which callers take as "not found".
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::string FirstLine(const char* path) {
    std::ifstream f(path);
    std::string line;
    // A file that cannot be opened leaves the line empty, so missing and blank look the same to
    // the caller.
    if (f) std::getline(f, line);
    return Trim(line);
}

// Value of `key` in a "key : value" or "KEY=value" text file, first match.
std::string FindValue(const char* path, const std::string& key, char sep) {
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
        // Splits at the first separator only, so later ones stay in the value: with ':' the line
        // "model name : X 3:1" gives "X 3:1".
        auto pos = line.find(sep);
        if (pos == std::string::npos) continue;
        // Trimmed before comparing, because /proc/cpuinfo pads its keys with tabs.
        if (Trim(line.substr(0, pos)) != key) continue;
        std::string v = Trim(line.substr(pos + 1));
        // Values in os-release may be quoted: "Some Linux 1" in double quotes loses them. The size
        // check stops a single quote character from counting as both ends.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}

DeviceInfo Probe() {
    DeviceInfo d;
    utsname u{};
    const bool haveUname = ::uname(&u) == 0;

    // Only the model strings, which every user may read; serial numbers and UUIDs are left alone.
    std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/class/dmi/id/product_name");
    // Trimming again covers a missing half: with no vendor, " X1" becomes "X1", and with neither,
    // the lone space becomes empty and "PC" is used.
    d.deviceModel = Trim(vendor + " " + product);
    if (d.deviceModel.empty()) d.deviceModel = "PC";

    char host[256] = {};
    // A name that is cut short may come back without a terminator; the zeroed buffer and the byte
    // held back supply one.
    if (::gethostname(host, sizeof host - 1) == 0) d.deviceName = host;
    if (d.deviceName.empty()) d.deviceName = "Unknown";

    // Joined in the order kernel, release, distribution, machine, for example "Linux 6.1.0 Some
    // Linux 1 x86_64". Parts that cannot be read are left out.
    std::string os = haveUname ? std::string(u.sysname) + " " + u.release : "Linux";
    std::string pretty = FindValue("/etc/os-release", "PRETTY_NAME", '=');
    if (!pretty.empty()) os += " " + pretty;
    if (haveUname) os += " " + std::string(u.machine);
    d.operatingSystem = os;

    d.processorType = FindValue("/proc/cpuinfo", "model name", ':');
    // Some ARM kernels have no "model name" line but do have "Hardware"; the machine name is the
    // last resort.
    if (d.processorType.empty()) d.processorType = FindValue("/proc/cpuinfo", "Hardware", ':');
    if (d.processorType.empty() && haveUname) d.processorType = u.machine;

    long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, so the count is never below 1.
    d.processorCount = cpus > 0 ? static_cast<int>(cpus) : 1;

    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // The product is formed in long long and then reduced to MiB: 4194304 pages of 4096 bytes are
    // 17179869184 bytes, stored as 16384. If either figure is unknown, the field keeps its initial
    // value.
    if (pages > 0 && pageSize > 0)
        d.systemMemorySize = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    return d;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::WSAPlayerX86: return "WSAPlayerX86";
        case RuntimePlatform::WSAPlayerX64: return "WSAPlayerX64";
        case RuntimePlatform::WSAPlayerARM: return "WSAPlayerARM";
        case RuntimePlatform::Other: return "Other";
    }
    // Reached by a value that matches no enumerator, such as one cast from a number.
    return "Other";
}

RuntimePlatform Platform::Current() { return gPlatform.load(); }
void Platform::SetCurrent(RuntimePlatform p) { gPlatform.store(p); }

bool Platform::IsMobile() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // An override of false wins even on Android or iPhone.
        if (gMobileOverride) return *gMobileOverride;
    }
    auto p = Current();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

void Platform::SetMobileOverride(std::optional<bool> mobile) {
    std::lock_guard<std::mutex> lock(gMutex);
    gMobileOverride = mobile;
}

std::string Platform::OSName() {
    // Player and editor builds of one system share a name, and the three WSA variants count as
    // Windows.
    switch (Current()) {
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::WSAPlayerX86:
        case RuntimePlatform::WSAPlayerX64:
        case RuntimePlatform::WSAPlayerARM: return "Windows";
        case RuntimePlatform::LinuxPlayer:
        case RuntimePlatform::LinuxEditor: return "Linux";
        case RuntimePlatform::OSXPlayer:
        case RuntimePlatform::OSXEditor: return "OSX";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "iOS";
        case RuntimePlatform::Other: break;
    }
    return "Other";
}

DeviceInfo Platform::SystemInfo() {
    std::lock_guard<std::mutex> lock(gMutex);
    // The lock is held during the probe, so threads that arrive together cause one probe and the
    // later ones wait for its result.
    if (!gInfo) gInfo = Probe();
    return *gInfo;
}

void Platform::SetSystemInfo(const DeviceInfo& info) {
    std::lock_guard<std::mutex> lock(gMutex);
    // When called before the first SystemInfo, the probe does not run at all.
    gInfo = info;
}

void Platform::Reset() {
    gPlatform.store(RuntimePlatform::LinuxPlayer);
    std::lock_guard<std::mutex> lock(gMutex);
    gMobileOverride.reset();
    // The next SystemInfo call probes the machine again.
    gInfo.reset();
}

}  // namespace Engine
