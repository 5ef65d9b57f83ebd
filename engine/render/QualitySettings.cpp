// Graphics quality values with their checks.
#include "engine/render/QualitySettings.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {
// Keeps the knobs in file-level variables shared by the whole program. Each setter checks its
// value first; a bad one goes to Refuse, which logs a warning, and the setter returns before
// storing. Getters return the variable as it stands. Reset is also handed to a registrar at the
// end of the file.
int gTextureLimit = 0;
QualitySettings::ShadowQuality gShadows = QualitySettings::ShadowQuality::All;
float gShadowDistance = 150.0f;
QualitySettings::AnisotropicFiltering gAniso = QualitySettings::AnisotropicFiltering::Enable;
int gVSync = 1;
int gAntiAliasing = 0;

// Returns void, which lets the setters refuse and leave in one return statement.
void Refuse(const std::string& what, const std::string& value, const std::string& allowed) {
    Debug::LogWarning("QualitySettings::" + what + ": refused " + value + ", " + allowed);
}
}  // namespace

int QualitySettings::masterTextureLimit() { return gTextureLimit; }
void QualitySettings::SetMasterTextureLimit(int limit) {
    // Both ends are allowed: 3 is stored, 4 is refused.
    if (limit < 0 || limit > 3) return Refuse("SetMasterTextureLimit", std::to_string(limit), "the limit is 0 to 3");
    gTextureLimit = limit;
}

QualitySettings::ShadowQuality QualitySettings::shadows() { return gShadows; }
void QualitySettings::SetShadows(ShadowQuality q) {
    // An enum can carry a number outside its named values after a cast, so the check is made on
    // the integer.
    const int v = static_cast<int>(q);
    if (v < 0 || v > 2) return Refuse("SetShadows", std::to_string(v), "shadows are 0 (off), 1 (hard) or 2 (all)");
    gShadows = q;
}

float QualitySettings::shadowDistance() { return gShadowDistance; }
void QualitySettings::SetShadowDistance(float metres) {
    // NaN < 0 is false, so NaN needs the isfinite test to be caught; 0 is accepted.
    if (!std::isfinite(metres) || metres < 0.0f)
        return Refuse("SetShadowDistance", std::to_string(metres), "the distance is a number of metres from 0");
    gShadowDistance = metres;
}

QualitySettings::AnisotropicFiltering QualitySettings::anisotropicFiltering() { return gAniso; }
void QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering a) {
    const int v = static_cast<int>(a);
    if (v < 0 || v > 2) return Refuse("SetAnisotropicFiltering", std::to_string(v), "the mode is 0, 1 or 2");
    gAniso = a;
}

int QualitySettings::vSyncCount() { return gVSync; }
void QualitySettings::SetVSyncCount(int count) {
    if (count < 0 || count > 4) return Refuse("SetVSyncCount", std::to_string(count), "the count is 0 to 4");
    gVSync = count;
}

int QualitySettings::antiAliasing() { return gAntiAliasing; }
void QualitySettings::SetAntiAliasing(int samples) {
    // A list of values, not a range: 3 lies between valid counts and is still refused.
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8)
        return Refuse("SetAntiAliasing", std::to_string(samples), "samples are 0, 2, 4 or 8");
    gAntiAliasing = samples;
}

// Writes the variables directly, so it logs nothing. The values repeat the initialisers at the top
// of the file, and the two must change together.
void QualitySettings::Reset() {
    gTextureLimit = 0;
    gShadows = ShadowQuality::All;
    gShadowDistance = 150.0f;
    gAniso = AnisotropicFiltering::Enable;
    gVSync = 1;
    gAntiAliasing = 0;
}

namespace {
// A namespace-scope object, so its constructor registers Reset without a call from any function
// here.
const GameStateRegistrar kQualityState{"Engine::QualitySettings", {GameState::kEngineLayer, 0},
                                       &QualitySettings::Reset};
}

}  // namespace Engine
