// The platform the game runs on, as a value the game reads and tests set, plus the device facts for the log.
#pragma once

#include <optional>
#include <string>

namespace Engine {

// The game's per-platform tables are keyed by these values; keep the list and its order.
enum class RuntimePlatform {
    WindowsPlayer,
    LinuxPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
    WindowsEditor,
    LinuxEditor,
    OSXEditor,
    WSAPlayerX86,
    WSAPlayerX64,
    WSAPlayerARM,
    Other,
};

// "LinuxPlayer", "Android", ... for log lines.
const char* RuntimePlatformName(RuntimePlatform p);

// What the log's device block reports. Graphics fields describe the null device until a renderer fills them.
// Nothing here identifies the machine: no machine-id, serial number, MAC or user name.
struct DeviceInfo {
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType = "Desktop";  // Handheld, Console, Desktop or Unknown
    std::string operatingSystem;
    std::string processorType;
    int processorCount = 0;
    int systemMemorySize = 0;  // MB

    int graphicsDeviceID = 0;
    std::string graphicsDeviceName = "Null Device";
    std::string graphicsDeviceVendor = "Unknown";
    int graphicsDeviceVendorID = 0;
    std::string graphicsDeviceVersion = "NULL 1.0 [1.0]";
    int graphicsMemorySize = 0;  // MB
    int graphicsPixelFillrate = -1;  // megapixels per second, -1 when unknown
    int graphicsShaderLevel = 0;
    int maxTextureSize = 0;
    std::string npotSupport = "None";  // None, Restricted or Full
    int supportedRenderTargetCount = 0;
    bool supports3DTextures = false;
    bool supportsAccelerometer = false;
    bool supportsComputeShaders = false;
    bool supportsGyroscope = false;
    bool supportsImageEffects = false;
    bool supportsInstancing = false;
    bool supportsLocationService = false;
    bool supportsRenderTextures = false;
    bool supportsRenderToCubemap = false;
    bool supportsShadows = false;
    int supportsStencil = 0;
    bool supportsVertexPrograms = false;
    bool supportsVibration = false;
};

class Platform {
public:
    // LinuxPlayer on Linux unless a test or tool set another value.
    static RuntimePlatform Current();
    static void SetCurrent(RuntimePlatform p);

    // Phones and tablets (Android, iPhone) unless overridden; nullopt removes the override.
    static bool IsMobile();
    static void SetMobileOverride(std::optional<bool> mobile);

    // The platform word used in mod folder names: "Windows", "Linux", "OSX", "Android", "iOS" or "Other".
    static std::string OSName();

    // Probed once from the running system; the renderer or a test may replace it.
    static DeviceInfo SystemInfo();
    static void SetSystemInfo(const DeviceInfo& info);

    // Back to the running system's values (for tests).
    static void Reset();
};

}  // namespace Engine
