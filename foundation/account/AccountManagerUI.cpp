// The account log-in panel of the start screen.
#include "foundation/account/AccountManagerUI.h"

#include "engine/core/Log.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Url.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/account/AccountManager.h"
#include "foundation/account/ServerResponse.h"

namespace Halvorn::Core {

namespace {

void Show(const Engine::Ref<Engine::Entity>& e, bool on) {
    if (e) e->SetActive(on);
}

void SetText(const Engine::Ref<Engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

std::string AccountManagerUI::DisplayReason(std::string_view reason) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < reason.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(reason[i]);
        const bool continuation = (c & 0xC0) == 0x80;
        if (!continuation) {
            if (characters == MaxReasonLength) break;
            ++characters;
        }
        out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
    }
    return out;
}

void AccountManagerUI::Init(AccountManagerUI* ui) {
    if (!ui || ui->offered) return;
    ui->offered = true;
    Engine::Ref<AccountManagerUI> self(ui);
    if (ui->loginUI.logInBtn)
        ui->loginUI.logInBtn->onClick.Add([self] {
            if (!self) return;
            const LoginUI& l = self->loginUI;
            self->Login(l.emailInputField ? l.emailInputField->text() : std::string(),
                        l.passwordInputField ? l.passwordInputField->text() : std::string());
        });
    if (ui->registerUI.registerBtn)
        ui->registerUI.registerBtn->onClick.Add([self] {
            if (self) Engine::Url::Open(self->registerPageUrl);
        });

    // A stored log-in needs both halves; without a credential store there is no password, so no automatic log-in.
    const std::string email = Engine::Preferences::GetString(EmailKey);
    if (email.empty()) return;
    if (auto password = Engine::CredentialStore::Get(CredentialService, email)) ui->Login(email, *password);
}

void AccountManagerUI::Login(const std::string& email, const std::string& password) {
    AccountManager* manager = AccountManager::Instance;
    if (manager && manager->isBusy()) {
        Engine::Debug::LogWarning("A log-in is already running; this one is not sent");
        return;
    }
    SetText(pendingText, "Request Login");
    Show(pendingBar, true);
    Show(loginUI.logInBar, false);
    if (!manager) {
        Engine::Debug::LogError("No account service (AccountManager) in the service set; cannot log in");
        OnReply(nullptr, email, password);
        return;
    }
    // The request runs on the service, which outlives this screen; the reply checks that the panel is still
    // there, so a reply after the start screen has gone changes nothing.
    Engine::Ref<AccountManagerUI> self(this);
    manager->StartRoutine(manager->Login(email, password, [self, email, password](const ServerResponse* reply) {
        if (!self) {
            Engine::Debug::Log("A log-in reply came after the log-in panel had gone; it changes nothing");
            return;
        }
        self->OnReply(reply, email, password);
    }));
}

void AccountManagerUI::OnReply(const ServerResponse* reply, const std::string& email, const std::string& password) {
    if (!reply) {
        SetText(loginUI.infoText, "Login Failed. Reason:Network Error");
        Show(loginUI.logInBar, true);
    } else if (reply->state) {
        Engine::Preferences::SetString(EmailKey, email);
        if (!Engine::CredentialStore::Set(CredentialService, email, password))
            Engine::Debug::LogWarning("The password is not kept (no credential store answers); the next start "
                                      "will not log in by itself");
        SetText(loginUI.infoText, "Login Succeed");
    } else {
        SetText(loginUI.infoText, "Login Failed. Reason:" + DisplayReason(reply->content));
        Show(loginUI.logInBar, true);
    }
    Show(pendingBar, false);
}

}  // namespace Halvorn::Core
