// Instance ids and liveness flags of engine objects.
#include "engine/core/Object.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<int> gNextId{1};
}

Object::Object() : live_(std::make_shared<LiveFlag>()), instanceId_(gNextId.fetch_add(1)) {}

Object::~Object() { live_->alive = false; }

}  // namespace Engine
