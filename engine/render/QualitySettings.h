// Graphics quality knobs the settings screen turns: texture resolution, shadows, anisotropic filtering,
// vertical sync and antialiasing. Values out of range are refused with a warning and leave the knob as it was.
#pragma once

namespace Engine {

class QualitySettings {
public:
    // The values are stored in the settings store.
    enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
    enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };

    // Textures are drawn at 1 / 2^limit of their size (0 full, up to 3).
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int limit);
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality q);
    static float shadowDistance();
    static void SetShadowDistance(float metres);
    static AnisotropicFiltering anisotropicFiltering();
    static void SetAnisotropicFiltering(AnisotropicFiltering a);
    // Frames per screen refresh: 0 off (the target frame rate paces frames), 1 or 2 wait for the refresh.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    // Samples per pixel: 0 (off), 2, 4 or 8.
    static int antiAliasing();
    static void SetAntiAliasing(int samples);

    // Back to the values a new run starts with (tests).
    static void Reset();

private:
    QualitySettings() = delete;
};

}  // namespace Engine
