// Cost of the sound for a battle's worth of sources: 64 looping sources placed around the listener and moving,
// mixed by OpenAL Soft on a device that mixes on demand, one 1/60 s frame of sound per iteration (the game's
// per-frame voice update included). Compare the time with the 16.7 ms of sound it makes.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/desktop/OpenAlAudio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace Engine;

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;

std::shared_ptr<AudioClip> Rumble(float hertz) {
    auto c = std::make_shared<AudioClip>();
    c->name = "Rumble";
    c->channels = 1;
    c->frequency = kRate;
    c->samples = kRate;
    c->data.resize(kRate);
    for (int i = 0; i < kRate; ++i)
        c->data[static_cast<std::size_t>(i)] =
            0.3f * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) / kRate);
    return c;
}

// Circles its entity round the listener, as vehicles drive about.
struct Circler : Component {
    float phase = 0.0f, radius = 20.0f;
    void Update() override {
        phase += 0.01f;
        transform().SetPosition({radius * std::cos(phase), 0.0f, radius * std::sin(phase)});
    }
};

void BM_AudioMix(benchmark::State& state) {
    const int sources = static_cast<int>(state.range(0));
    Debug::SetConsoleEcho(false);
    Runtime::Reset();
    if (!OpenAlAudio::OpenLoopback(kRate)) {
        state.SkipWithError("OpenAL has no loopback device");
        return;
    }
    Entity::Create("Ears")->AddComponent<AudioListener>();
    for (int i = 0; i < sources; ++i) {
        Entity* e = Entity::Create("Engine");
        auto* c = e->AddComponent<Circler>();
        c->phase = static_cast<float>(i) * 0.7f;
        c->radius = 5.0f + static_cast<float>(i % 16) * 10.0f;
        auto* s = e->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = Rumble(40.0f + static_cast<float>(i));
        s->loop = true;
        s->spatialBlend = 1.0f;
        s->pitch = 0.8f + 0.01f * static_cast<float>(i % 40);
        s->Play();
    }
    std::vector<std::int16_t> out(kFrameSamples * 2);
    for (auto _ : state) {
        Runtime::Frame(1.0f / 60.0f);
        OpenAlAudio::RenderLoopback(out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = OpenAlAudio::Instance()->voiceCount();
    state.counters["sound_ms_per_iteration"] = 1000.0 / 60.0;
    OpenAlAudio::Close();
    Runtime::Reset();
}
BENCHMARK(BM_AudioMix)->Arg(0)->Arg(64)->ArgName("sources")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
