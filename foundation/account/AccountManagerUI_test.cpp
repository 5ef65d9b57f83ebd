// The log-in panel against a loopback HTTPS backend: success, refusal, bad and missing replies, the stored
// log-in and where the password may and may not end up.
#include "foundation/account/AccountManagerUI.h"

#include "engine/platform/CredentialStore.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Url.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/account/AccountManager.h"
#include "foundation/account/ServerResponse.h"
#include "tests/support/TestHttpsServer.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace Halvorn::Core;
using TestSupport::TestHttpsServer;

namespace {

const char* const kEmail = "tanker@example.org";
const char* const kPassword = "Sup3r&Secret pass";

// A desktop where no Secret Service answers: nothing is kept, nothing is found.
struct NoCredentialBackend : Engine::CredentialBackend {
    std::optional<std::string> Get(const std::string&, const std::string&) override { return std::nullopt; }
    bool Set(const std::string&, const std::string&, const std::string&) override { return false; }
    bool Delete(const std::string&, const std::string&) override { return false; }
};

TestHttpsServer::Reply Json(const std::string& body, int status = 200) { return {status, body}; }

struct AccountTest : ::testing::Test {
    TestSupport::TempDir dir;
    std::shared_ptr<Engine::MemoryCredentialBackend> credentials = std::make_shared<Engine::MemoryCredentialBackend>();
    std::unique_ptr<TestHttpsServer> server;
    std::function<TestHttpsServer::Reply(const TestHttpsServer::Request&)> reply = [](const auto&) {
        return Json(R"({"content":"Welcome","state":true})");
    };
    AccountManager* manager = nullptr;
    AccountManagerUI* ui = nullptr;

    void SetUp() override {
        ::setenv("HALVORN_TEST", "1", 1);  // as ctest sets it: loopback only, browser recorded
        Engine::Runtime::Reset();
        Engine::Preferences::SetFilePath((dir / "prefs.json").string());
        Engine::CredentialStore::SetBackend(credentials);
        Engine::Url::ClearOpened();
        server = std::make_unique<TestHttpsServer>([this](const TestHttpsServer::Request& r) { return reply(r); });
        manager = Engine::Entity::Create("AccountManager")->AddComponent<AccountManager>();
        manager->url = server->baseUrl() + "/backend";
        manager->caFile = server->caFile();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        server.reset();
        Engine::CredentialStore::SetBackend(nullptr);  // as at program start
        Engine::Preferences::SetFilePath((dir / "unused-prefs.json").string());
    }

    // The start screen's panel, as the content builds it.
    AccountManagerUI* MakePanel() {
        Engine::Entity* panel = Engine::Entity::Create("Account");
        auto* p = panel->AddComponent<AccountManagerUI>();
        Engine::Entity* bar = Engine::Entity::Create("LogInBar", &panel->transform());
        p->loginUI.logInBar = bar;
        p->loginUI.emailInputField = Engine::Entity::Create("Email", &bar->transform())->AddComponent<Engine::InputField>();
        auto* password = Engine::Entity::Create("Password", &bar->transform())->AddComponent<Engine::InputField>();
        password->contentType = Engine::InputField::ContentType::Password;
        p->loginUI.passwordInputField = password;
        p->loginUI.logInBtn = Engine::Entity::Create("LogIn", &bar->transform())->AddComponent<Engine::Button>();
        p->registerUI.registerBtn = Engine::Entity::Create("Register", &bar->transform())->AddComponent<Engine::Button>();
        p->loginUI.infoText = Engine::Entity::Create("Info", &panel->transform())->AddComponent<Engine::Text>();
        Engine::Entity* pending = Engine::Entity::Create("PendingBar", &panel->transform());
        pending->SetActive(false);
        p->pendingBar = pending;
        p->pendingText = Engine::Entity::Create("Label", &pending->transform())->AddComponent<Engine::Text>();
        Engine::Runtime::Frame(1.0f / 60.0f);
        return p;
    }

    void TypeAndLogIn(const std::string& email, const std::string& password) {
        ui->loginUI.emailInputField->SetText(email);
        ui->loginUI.passwordInputField->SetText(password);
        ui->loginUI.logInBtn->Click();
    }

    // Frames until pred holds, for at most ten seconds of real time (the server answers on its own thread).
    static bool RunUntil(const std::function<bool()>& pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Engine::Runtime::Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool WaitForReply() { return RunUntil([&] { return !manager->isBusy(); }); }

    std::string info() const { return ui->loginUI.infoText->text; }
    bool barShown() const { return ui->loginUI.logInBar->activeSelf(); }
    bool pendingShown() const { return ui->pendingBar->activeSelf(); }
    std::optional<std::string> storedPassword() const {
        return credentials->Get(AccountManagerUI::CredentialService, kEmail);
    }
};

}  // namespace

TEST_F(AccountTest, ALogInThatSucceedsKeepsTheE_mailInThePreferencesAndThePasswordOnlyInTheCredentialStore) {
    ui = MakePanel();
    AccountManagerUI::Init(ui);
    TestSupport::LogCapture log;
    // The server holds its answer until the pending state has been looked at: on a busy machine the whole
    // exchange could otherwise finish before the click returns.
    std::atomic<bool> release{false};
    reply = [&release](const TestHttpsServer::Request&) {
        for (int i = 0; i < 5000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Json(R"({"content":"Welcome","state":true})");
    };
    TypeAndLogIn(kEmail, kPassword);
    EXPECT_EQ(ui->pendingText->text, "Request Login");
    EXPECT_TRUE(pendingShown());
    EXPECT_FALSE(barShown()) << "one log-in at a time: the button is hidden while it runs";
    release = true;

    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(info(), "Login Succeed");
    EXPECT_FALSE(pendingShown());
    EXPECT_FALSE(barShown()) << "the panel stays closed";

    auto seen = server->requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/backend/User/Login/");
    EXPECT_EQ(seen[0].Form(), (std::map<std::string, std::string>{{"email", kEmail}, {"password", kPassword}}));

    EXPECT_EQ(Engine::Preferences::GetString("Email"), kEmail);
    EXPECT_EQ(storedPassword(), kPassword);
    Engine::Preferences::Save();
    const std::string prefs = TestSupport::ReadFile(dir / "prefs.json");
    EXPECT_NE(prefs.find(kEmail), std::string::npos);
    EXPECT_EQ(prefs.find(kPassword), std::string::npos);
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find(kPassword), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(kEmail), std::string::npos) << e.message;
    }
}

TEST_F(AccountTest, EveryOtherOutcomeShowsItsReasonAndThePanelAgain) {
    struct Case {
        const char* what;
        TestHttpsServer::Reply reply;
        std::string expected;
        bool reachable = true;
        bool plainHttp = false;
    };
    const std::string networkError = "Login Failed. Reason:Network Error";
    const Case table[] = {
        {"refused", Json(R"({"content":"Wrong password","state":false})"), "Login Failed. Reason:Wrong password"},
        {"refused without a reason", Json(R"({"state":false})"), "Login Failed. Reason:"},
        {"not JSON", Json("<html>Service Unavailable</html>"), networkError},
        {"no state", Json(R"({"content":"Welcome"})"), networkError},
        {"state as text", Json(R"({"content":"Welcome","state":"true"})"), networkError},
        {"content not text", Json(R"({"content":{"a":1},"state":true})"), networkError},
        {"a JSON list", Json(R"([{"content":"Welcome","state":true}])"), networkError},
        {"an error status", Json(R"({"content":"Welcome","state":true})", 500), networkError},
        {"unreachable", {}, networkError, false},
        {"plain http", Json(R"({"content":"Welcome","state":true})"), networkError, true, true},
    };
    ui = MakePanel();
    AccountManagerUI::Init(ui);
    for (const Case& c : table) {
        reply = [r = c.reply](const auto&) { return r; };
        manager->url = c.reachable ? server->baseUrl() + "/backend"
                                   : "https://127.0.0.1:" + std::to_string(TestHttpsServer::UnusedPort()) + "/backend";
        if (c.plainHttp) manager->url = "http://127.0.0.1:" + std::to_string(server->port()) + "/backend";
        TestSupport::LogCapture log;
        TypeAndLogIn(kEmail, kPassword);
        ASSERT_TRUE(WaitForReply()) << c.what;
        EXPECT_EQ(info(), c.expected) << c.what;
        EXPECT_TRUE(barShown()) << c.what;
        EXPECT_FALSE(pendingShown()) << c.what;
        if (c.expected == networkError) {
            EXPECT_EQ(log.CountType(Engine::LogType::Warning), 1) << c.what << ": one clear line";
        }
        for (const auto& e : log.entries()) EXPECT_EQ(e.message.find(kPassword), std::string::npos) << e.message;
    }
    EXPECT_FALSE(Engine::Preferences::HasKey("Email"));
    EXPECT_FALSE(storedPassword());
    for (const auto& r : server->requests()) EXPECT_EQ(r.target, "/backend/User/Login/");
    EXPECT_EQ(server->requests().size(), 8u) << "nothing sent where the address was refused or unreachable";
}

TEST_F(AccountTest, TheBackendsReasonIsShownAsPlainTextOfBoundedLength) {
    const std::string accented = "\xc3\xa9";  // one character, two bytes
    const std::pair<std::string, std::string> table[] = {
        {"Wrong password", "Wrong password"},
        {"two\nlines\tand\x7f", "two lines and "},
        {std::string(250, 'x'), std::string(200, 'x')},
        {std::string(199, 'x') + accented + "tail", std::string(199, 'x') + accented},
    };
    for (const auto& [in, out] : table) EXPECT_EQ(AccountManagerUI::DisplayReason(in), out);
}

TEST_F(AccountTest, AStoredLogInIsReplayedOnlyWhenTheCredentialStoreHoldsItsPassword) {
    struct Case {
        const char* what;
        bool emailStored;
        bool passwordStored;
        bool storeAnswers;
        bool replayed;
    };
    const Case table[] = {
        {"both halves", true, true, true, true},
        {"an e-mail without its password", true, false, true, false},
        {"no credential store on this desktop", true, true, false, false},
        {"nothing stored", false, false, true, false},
    };
    for (const Case& c : table) {
        Engine::Runtime::Reset();
        credentials = std::make_shared<Engine::MemoryCredentialBackend>();
        if (c.passwordStored) credentials->Set(AccountManagerUI::CredentialService, kEmail, kPassword);
        if (c.storeAnswers) Engine::CredentialStore::SetBackend(credentials);
        else Engine::CredentialStore::SetBackend(std::make_shared<NoCredentialBackend>());
        Engine::Preferences::DeleteAll();
        if (c.emailStored) Engine::Preferences::SetString("Email", kEmail);
        manager = Engine::Entity::Create("AccountManager")->AddComponent<AccountManager>();
        manager->url = server->baseUrl() + "/backend";
        manager->caFile = server->caFile();
        const std::size_t before = server->requests().size();

        ui = MakePanel();
        AccountManagerUI::Init(ui);
        // A replay has posted its form by now; on a loaded machine the loopback reply may already be in.
        EXPECT_EQ(manager->webRequest != nullptr, c.replayed) << c.what;
        ASSERT_TRUE(WaitForReply()) << c.what;
        EXPECT_EQ(server->requests().size() - before, c.replayed ? 1u : 0u) << c.what;
        EXPECT_EQ(info(), c.replayed ? "Login Succeed" : "") << c.what;
        EXPECT_EQ(barShown(), !c.replayed) << c.what;
        if (c.replayed) {
            EXPECT_EQ(server->requests().back().Form()["password"], kPassword);
        }
    }
}

TEST_F(AccountTest, AFailedAutomaticLogInShowsThePanelAndKeepsTheStoredLogIn) {
    credentials->Set(AccountManagerUI::CredentialService, kEmail, kPassword);
    Engine::Preferences::SetString("Email", kEmail);
    reply = [](const auto&) { return Json(R"({"content":"Account locked","state":false})"); };
    ui = MakePanel();
    AccountManagerUI::Init(ui);
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(info(), "Login Failed. Reason:Account locked");
    EXPECT_TRUE(barShown());
    EXPECT_EQ(Engine::Preferences::GetString("Email"), kEmail);
    EXPECT_EQ(storedPassword(), kPassword);
}

TEST_F(AccountTest, WithoutACredentialStoreALogInWorksButNothingIsKeptForNextTime) {
    Engine::CredentialStore::SetBackend(std::make_shared<NoCredentialBackend>());
    ui = MakePanel();
    AccountManagerUI::Init(ui);
    TestSupport::LogCapture log;
    TypeAndLogIn(kEmail, kPassword);
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(info(), "Login Succeed");
    EXPECT_TRUE(log.Contains("not kept"));
    const std::string prefs = TestSupport::ReadFile(dir / "prefs.json");
    EXPECT_EQ(prefs.find(kPassword), std::string::npos) << "no fallback to a plain file";
}

TEST_F(AccountTest, AReplyAfterThePanelHasGoneChangesNothing) {
    std::atomic<bool> release{false};
    reply = [&](const auto&) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!release && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Json(R"({"content":"Welcome","state":true})");
    };
    ui = MakePanel();
    AccountManagerUI::Init(ui);
    TypeAndLogIn(kEmail, kPassword);
    ASSERT_TRUE(RunUntil([&] { return !server->requests().empty(); }));
    Engine::Destroy(ui->entity());  // the player pressed Start and the start screen went
    Engine::Runtime::Frame(1.0f / 60.0f);
    TestSupport::LogCapture log;
    release = true;
    ASSERT_TRUE(WaitForReply());
    EXPECT_TRUE(log.Contains("changes nothing"));
    EXPECT_FALSE(Engine::Preferences::HasKey("Email"));
    EXPECT_FALSE(storedPassword());
}

TEST_F(AccountTest, TheRegisterButtonOpensTheRegistrationPage) {
    ui = MakePanel();
    ui->registerPageUrl = "https://accounts.example.org/register";
    AccountManagerUI::Init(ui);
    AccountManagerUI::Init(ui);  // offered twice: still one listener
    ui->registerUI.registerBtn->Click();
    EXPECT_EQ(Engine::Url::Opened(), std::vector<std::string>{"https://accounts.example.org/register"});
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(AccountTest, WithoutTheAccountServiceALogInFailsAsANetworkError) {
    Engine::DestroyImmediate(manager);
    ASSERT_EQ(AccountManager::Instance, nullptr);
    ui = MakePanel();
    AccountManagerUI::Init(ui);
    TestSupport::LogCapture log;
    TypeAndLogIn(kEmail, kPassword);
    EXPECT_EQ(info(), "Login Failed. Reason:Network Error");
    EXPECT_TRUE(barShown());
    EXPECT_FALSE(pendingShown());
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 1);
}

TEST_F(AccountTest, TheRegistrationFormGoesToItsOwnAddressWithTheNickname) {
    const ServerResponse* got = nullptr;
    ServerResponse copy;
    bool called = false;
    manager->StartRoutine(manager->Register(kEmail, kPassword, "Ace", [&](const ServerResponse* r) {
        called = true;
        if (r) copy = *r;
        got = r ? &copy : nullptr;
    }));
    ASSERT_TRUE(WaitForReply());
    ASSERT_TRUE(called);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(copy.state);
    EXPECT_EQ(copy.content, "Welcome");
    auto seen = server->requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/backend/User/Register/");
    EXPECT_EQ(seen[0].Form(),
              (std::map<std::string, std::string>{{"email", kEmail}, {"nickName", "Ace"}, {"password", kPassword}}));
}
