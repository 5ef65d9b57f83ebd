// The dedicated server around the shared start-up and frame loop.
#include "apps/halvorn-server/ServerFrontEnd.h"

#include "apps/game/GameApp.h"
#include "apps/halvorn-server/ServerRenderer.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/render/RenderPipeline.h"

#include <memory>

namespace Halvorn {

namespace {

// Nobody listens on a server: sounds are dropped instead of being recorded for the length of the run.
class SilentAudio : public Engine::AudioBackend {
public:
    void Play(const Engine::AudioSource&, const Engine::AudioClip&) override {}
    void PlayOneShot(const Engine::AudioSource&, const Engine::AudioClip&, float) override {}
    void Stop(const Engine::AudioSource&) override {}
    void Pause(const Engine::AudioSource&) override {}
    void UnPause(const Engine::AudioSource&) override {}
};

}  // namespace

// For example "halvorn-server -port 7777" becomes "halvorn-server -clientType Server -port 7777".
std::vector<std::string> ServerFrontEnd::ServerArguments(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Slot 0 must hold a program name even when the system passes none, because ParseOptions
    // starts reading at index 1.
    args.push_back(argc > 0 && argv[0] ? argv[0] : "halvorn-server");
    args.push_back("-clientType");
    args.push_back("Server");
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    return args;
}

int ServerFrontEnd::Main(int argc, char** argv) {
    std::vector<std::string> args = ServerArguments(argc, argv);
    std::vector<char*> ptrs;
    // These pointers lead into the strings' own buffers, so args must be complete before this loop
    // and must stay alive and unchanged until Run returns.
    for (std::string& a : args) ptrs.push_back(a.data());
    // Ends the array with a null as a C argv does; the count passed to Run is taken from args and
    // leaves it out.
    ptrs.push_back(nullptr);
    ServerFrontEnd server;
    return GameApp::Run(server, static_cast<int>(args.size()), ptrs.data());
}

std::string ServerFrontEnd::Usage() const { return GameApp::UsageOf(programName(), false); }

// Returning false makes Run step the frames itself and install the headless hooks, so Frame is not
// called.
bool ServerFrontEnd::Open(const GameOptions&) {
    Engine::RenderPipeline::SetBackend(std::make_shared<ServerRenderer>());
    Engine::AudioBackend::Set(std::make_shared<SilentAudio>());
    Engine::Debug::Log("Dedicated server: no window and no audio device");
    return false;
}

void ServerFrontEnd::Close() {
    Engine::RenderPipeline::SetBackend(nullptr);
    Engine::AudioBackend::Set(nullptr);
}

}  // namespace Halvorn
