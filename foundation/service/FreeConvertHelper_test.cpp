// The full-edition button: which page it opens by device language, and hidden while adverts are blocked.
#include "foundation/service/FreeConvertHelper.h"

#include "engine/platform/SystemLanguage.h"
#include "engine/platform/Url.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "foundation/ads/ADUtility.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::SystemLanguage;

namespace {
// Opens a fresh screen with one download button and checks the address a click records, as well as
// whether the button is visible. Each test sets its condition first, the device language or the
// advert block, and then calls Open, which builds the entities and runs one frame. Those
// conditions are static state shared between tests, so TearDown puts them back along with the
// scene.
struct FullEditionTest : ::testing::Test {
    void SetUp() override {
        ::setenv("HALVORN_TEST", "1", 1);  // the browser is only recorded
        Engine::Runtime::Reset();
        Engine::Url::ClearOpened();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        ADUtility::ResetStatics();
        Engine::DeviceLanguage::SetOverride(std::nullopt);
    }
    FreeConvertHelper* Open() {
        Engine::Entity* root = Engine::Entity::Create("FullEdition");
        auto* helper = root->AddComponent<FreeConvertHelper>();
        // The button is assigned before the frame below runs, so the helper already has it during
        // its first frame.
        helper->downloadBtn = Engine::Entity::Create("Download", &root->transform())->AddComponent<Engine::Button>();
        Engine::Runtime::Frame(1.0f / 60.0f);
        return helper;
    }
};
}  // namespace

TEST_F(FullEditionTest, ChineseDevicesGoToTheWebShopAndOthersToTheStorePage) {
    const std::pair<SystemLanguage, bool> table[] = {
        {SystemLanguage::Chinese, true},
        {SystemLanguage::ChineseSimplified, true},
        {SystemLanguage::ChineseTraditional, false},
        {SystemLanguage::English, false},
        {SystemLanguage::Unknown, false},
    };
    for (const auto& [language, shop] : table) {
        Engine::DeviceLanguage::SetOverride(language);
        // Addresses recorded for the previous row would otherwise still be in the list, and the
        // comparison expects exactly one.
        Engine::Url::ClearOpened();
        FreeConvertHelper* helper = Open();
        helper->downloadBtn->Click();
        EXPECT_EQ(Engine::Url::Opened(),
                  std::vector<std::string>{shop ? helper->webShopPageUrl : helper->fullEditionStorePageUrl})
            << Engine::SystemLanguageName(language);
        EXPECT_TRUE(helper->downloadBtn->entity()->activeSelf());
    }
}

TEST_F(FullEditionTest, HiddenWhileAdvertsAreBlocked) {
    // Set before Open, because Open runs the only frame of this test.
    ADUtility::isBlockAD = true;
    FreeConvertHelper* helper = Open();
    EXPECT_FALSE(helper->downloadBtn->entity()->activeSelf());
}
