// The account log-in panel of the start screen: e-mail and password fields, a log-in button, a register button
// that opens the registration page, a pending indicator and an information line. A stored log-in (the e-mail in
// the preferences, the password in the desktop's credential store) is replayed when the panel is offered.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <string>
#include <string_view>

namespace Engine {
class Button;
class Entity;
class InputField;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

struct ServerResponse;

class AccountManagerUI : public Engine::Component {
public:
    struct LoginUI {
        Engine::Ref<Engine::InputField> emailInputField;
        Engine::Ref<Engine::InputField> passwordInputField;
        Engine::Ref<Engine::Button> logInBtn;
        Engine::Ref<Engine::Text> infoText;
        // The panel with the fields.
        Engine::Ref<Engine::Entity> logInBar;
        HALVORN_REFLECT(LoginUI, emailInputField, passwordInputField, logInBtn, infoText, logInBar)
    };
    struct RegisterUI {
        Engine::Ref<Engine::Button> registerBtn;
        HALVORN_REFLECT(RegisterUI, registerBtn)
    };

    LoginUI loginUI;
    RegisterUI registerUI;
    // Shown while a request runs.
    Engine::Ref<Engine::Entity> pendingBar;
    Engine::Ref<Engine::Text> pendingText;
    // The registration web page (a setting of the start screen), opened in the system browser.
    std::string registerPageUrl = "https://account.halvorn.example/register";
    HALVORN_REFLECT(AccountManagerUI, loginUI, registerUI, pendingBar, pendingText, registerPageUrl)

    // Where the password of a stored log-in is kept in the credential store, under the e-mail as the account.
    static constexpr const char* CredentialService = "halvorn-account";
    // Preferences key of the e-mail of the last successful log-in.
    static constexpr const char* EmailKey = "Email";
    // The backend's reason is shown as plain text of at most this many characters.
    static constexpr std::size_t MaxReasonLength = 200;

    // Binds the buttons, then replays a stored log-in when the e-mail and its password are both there. Called
    // by the start-up once the start buttons are up; null (no panel in the scene) does nothing.
    static void Init(AccountManagerUI* ui);
    // Posts the log-in with the panel showing that it waits; the reply fills the information line.
    void Login(const std::string& email, const std::string& password);

    // Set by Init.
    bool offered = false;
    // The backend's reason as it may appear on screen: control characters as blanks, cut to MaxReasonLength
    // characters (never inside a UTF-8 sequence).
    static std::string DisplayReason(std::string_view reason);

private:
    void OnReply(const ServerResponse* reply, const std::string& email, const std::string& password);
};

}  // namespace Halvorn::Core
