// Logging in from the real start screen against a loopback HTTPS backend, and where the password ends up.
#include "tests/scenario/GameFixture.h"

#include "engine/platform/CredentialStore.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/account/AccountManager.h"
#include "foundation/account/AccountManagerUI.h"
#include "foundation/startup/StartUp.h"
#include "tests/support/TestHttpsServer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace Halvorn::Core;
using TestSupport::TestHttpsServer;

namespace {

const char* const kEmail = "commander@example.org";
// The ampersand and the space have meaning in a form body, so the log-in succeeds only if the
// password is escaped when sent.
const char* const kPassword = "Tr4ck&Turret secret";

struct AccountLogInTest : TestSupport::GameFixture {
    // The fixture shares this store with the game, so a test can seed a password before the start
    // or read back what was saved.
    std::shared_ptr<Engine::MemoryCredentialBackend> credentials = std::make_shared<Engine::MemoryCredentialBackend>();
    TestHttpsServer server{[](const TestHttpsServer::Request& r) {
        const auto form = r.Form();
        // The count checks come before at(), so a request lacking a field gets the refusal reply.
        const bool ok = r.target == "/backend/User/Login/" && form.count("email") && form.count("password") &&
                        form.at("email") == kEmail && form.at("password") == kPassword;
        // Both answers carry status 200; the verdict is in the JSON state field, and content
        // supplies the reason shown on a refusal.
        return TestHttpsServer::Reply{200, ok ? R"({"content":"Welcome","state":true})"
                                              : R"({"content":"Unknown account","state":false})"};
    }};

    void SetUp() override {
        GameFixture::SetUp();
        // The developer's own keyring is never touched by a test.
        Engine::CredentialStore::SetBackend(credentials);
    }
    void TearDown() override {
        // The game is torn down while the in-memory store is still in place; only then is the
        // store detached.
        GameFixture::TearDown();
        Engine::CredentialStore::SetBackend(nullptr);
    }

    StartUp* startUp() { return Engine::Entity::FindObjectOfType<StartUp>(true); }
    bool ReachButtons() {
        return ReachStartButtons(10.0f);
    }
    // The service set's backend address is a setting: point it at the loopback server.
    void PointAtServer() {
        ASSERT_NE(AccountManager::Instance, nullptr) << "the service set has the account service";
        // The handler compares the full target, so this base has to end in /backend for the
        // request to arrive as /backend/User/Login/.
        AccountManager::Instance->url = server.baseUrl() + "/backend";
        AccountManager::Instance->caFile = server.caFile();
    }
};

}  // namespace

TEST_F(AccountLogInTest, ALogInFromTheStartScreenSucceedsAndThePasswordStaysOutOfEveryFile) {
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    // Setting the address this late is enough here, because the credential store starts empty and
    // the first request waits for the click.
    PointAtServer();
    AccountManagerUI* panel = startUp()->accountManagerUI.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->offered) << "offered once the start buttons are up";
    ASSERT_TRUE(panel->loginUI.emailInputField && panel->loginUI.passwordInputField && panel->loginUI.logInBtn);
    EXPECT_EQ(panel->loginUI.passwordInputField->contentType, Engine::InputField::ContentType::Password);

    panel->loginUI.emailInputField->Type(kEmail);
    panel->loginUI.passwordInputField->Type(kPassword);
    panel->loginUI.logInBtn->Click();
    // No frame has run since the click, so the click handler itself must have set this text.
    EXPECT_EQ(panel->pendingText->text, "Request Login");
    ASSERT_TRUE(RunUntil([&] { return panel->loginUI.infoText->text == "Login Succeed"; }, 10.0f))
        << panel->loginUI.infoText->text;
    EXPECT_FALSE(panel->pendingBar->activeSelf());
    EXPECT_FALSE(panel->loginUI.logInBar->activeSelf());
    ASSERT_EQ(server.requests().size(), 1u);

    EXPECT_EQ(Engine::Preferences::GetString("Email"), kEmail);
    // The two halves are stored apart: the address in the preferences, and the password in the
    // credential store under that address.
    EXPECT_EQ(credentials->Get(AccountManagerUI::CredentialService, kEmail), kPassword);

    // Preferences, log and every other file of the install and the player's folder.
    Engine::Preferences::Save();
    // A marker for the log check below: finding it shows that the log being read was written after
    // the log-in, so the missing password means something.
    Engine::Debug::Log("after the log-in");
    const std::string prefs = TestSupport::ReadFile(playerDir() + "/prefs.json");
    // Finding the address proves the preferences were really written, which gives the password
    // check on the next line its weight.
    EXPECT_NE(prefs.find(kEmail), std::string::npos);
    EXPECT_EQ(prefs.find(kPassword), std::string::npos);
    EXPECT_NE(TestSupport::ReadFile(playerDir() + "/log.txt").find("after the log-in"), std::string::npos);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(install.path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(TestSupport::ReadFile(entry.path()).find(kPassword), std::string::npos) << entry.path();
    }
    // Guards against a walk that found next to nothing, where the loop above would pass without
    // testing much.
    EXPECT_GT(files, 2);
}

TEST_F(AccountLogInTest, TheNextStartLogsInByItselfAndARefusalShowsThePanelWithItsReason) {
    // Seeds both halves as a successful log-in leaves them, before the first scene opens.
    credentials->Set(AccountManagerUI::CredentialService, kEmail, kPassword);
    Engine::Preferences::SetString("Email", kEmail);
    OpenFirstScene();
    // The address must be set before the start buttons appear, when the stored log-in is replayed.
    ASSERT_TRUE(RunUntil([] { return AccountManager::Instance != nullptr; }, 5.0f));
    PointAtServer();
    ASSERT_TRUE(ReachButtons());
    AccountManagerUI* panel = startUp()->accountManagerUI.get();
    ASSERT_TRUE(RunUntil([&] { return panel->loginUI.infoText->text == "Login Succeed"; }, 10.0f))
        << panel->loginUI.infoText->text;
    // Nothing has been clicked yet, so this single request is the automatic one.
    EXPECT_EQ(server.requests().size(), 1u);

    panel->loginUI.logInBar->SetActive(true);
    // Neither value matches the handler's account, so it replies with state false and "Unknown
    // account", which ends up after "Reason:" in the panel.
    panel->loginUI.emailInputField->SetText("stranger@example.org");
    panel->loginUI.passwordInputField->SetText("guess");
    panel->loginUI.logInBtn->Click();
    // Waits for the pending bar to go, not for a certain text, so a wrong message is reported by
    // the comparison that follows.
    ASSERT_TRUE(RunUntil([&] { return !panel->pendingBar->activeSelf(); }, 10.0f));
    EXPECT_EQ(panel->loginUI.infoText->text, "Login Failed. Reason:Unknown account");
    EXPECT_TRUE(panel->loginUI.logInBar->activeSelf());
    EXPECT_EQ(Engine::Preferences::GetString("Email"), kEmail) << "a refusal keeps the stored log-in";
}
