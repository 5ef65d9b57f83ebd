// Component state changes and the routines they host.
#include "engine/scene/Component.h"

#include "engine/scene/ComponentSet.h"
#include "engine/scene/Entity.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace Engine {

// Turns enable changes into OnEnable and OnDisable calls and passes routine requests on to
// Routines with this component as owner. Hooks go out only once the component is awake and its
// entity active; until then SetEnabled just records the flag for Entity to act on later.
Component::~Component() = default;

Transform& Component::transform() const { return entity_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && entity_ && entity_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!entity_ || !entity_->activeInHierarchy() || !awoken_) return;
    if (on && !enableSent_) {
        // Set before the hook, so a SetEnabled call inside OnEnable sees the hook as delivered.
        enableSent_ = true;
        OnEnable();
        // RunPendingStarts drops disabled components from its queue, so enabling has to queue them
        // again.
        if (!started_) ComponentSet::QueueStart(this);
    } else if (!on && enableSent_) {
        enableSent_ = false;
        OnDisable();
    }
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : mangled;
    std::free(d);
    // Keeps the part after the last "::", so "Engine::Door" becomes "Door".
    auto pos = out.rfind("::");
    return pos == std::string::npos ? out : out.substr(pos + 2);
}

RoutineHandle Component::StartRoutine(Routine r) {
    if (!entity_ || !entity_->activeInHierarchy()) return {};  // an inactive entity runs no routines
    return Routines::Start(this, std::move(r));
}

void Component::StopRoutine(const RoutineHandle& h) { Routines::Stop(h); }
void Component::StopAllRoutines() { Routines::StopAll(this); }

}  // namespace Engine
