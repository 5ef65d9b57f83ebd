// Quality knobs keep their values in range: bad ones are refused with a warning and change nothing.
#include "engine/render/QualitySettings.h"

#include "engine/render/Application.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace Engine;

// Runs a table of bad values through the setters, expecting each to leave the default in place and
// log exactly one warning. It then checks that a good value is stored, and that the target frame
// rate reads back as set, except that 0 becomes -1.
TEST(QualitySettings, RefusesValuesOutOfRange) {
    QualitySettings::Reset();
    struct Case {
        const char* what;
        std::function<void()> set;
        // Compares with the defaults from the Reset above, so a case that did store its value
        // could not pass.
        std::function<bool()> unchanged;
    } cases[] = {
        {"texture limit 4", [] { QualitySettings::SetMasterTextureLimit(4); }, [] { return QualitySettings::masterTextureLimit() == 0; }},
        {"shadow distance NaN", [] { QualitySettings::SetShadowDistance(std::nanf("")); }, [] { return QualitySettings::shadowDistance() == 150.0f; }},
        {"vsync -1", [] { QualitySettings::SetVSyncCount(-1); }, [] { return QualitySettings::vSyncCount() == 1; }},
        {"antialiasing 3", [] { QualitySettings::SetAntiAliasing(3); }, [] { return QualitySettings::antiAliasing() == 0; }},
        {"shadows 7", [] { QualitySettings::SetShadows(static_cast<QualitySettings::ShadowQuality>(7)); },
         [] { return QualitySettings::shadows() == QualitySettings::ShadowQuality::All; }},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the count covers a single setter call.
        TestSupport::LogCapture log;
        c.set();
        EXPECT_TRUE(c.unchanged()) << c.what;
        EXPECT_EQ(log.CountType(LogType::Warning), 1) << c.what;
    }
    QualitySettings::SetMasterTextureLimit(2);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
    // The settings are static and would otherwise carry the limit of 2 into later tests.
    QualitySettings::Reset();

    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1) << "0 means as fast as frames come";
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // Lifts the cap of 30 again for whatever runs next in this process.
    Application::SetTargetFrameRate(-1);
}
