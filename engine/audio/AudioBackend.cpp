// The choice of audio backend.
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioRecorder.h"

namespace Engine {

namespace {
std::shared_ptr<AudioBackend>& Custom() {
    static std::shared_ptr<AudioBackend> b;
    return b;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    if (auto& b = Custom()) return *b;
    return AudioRecorder::Default();
}

void AudioBackend::Set(std::shared_ptr<AudioBackend> backend) { Custom() = std::move(backend); }

}  // namespace Engine
