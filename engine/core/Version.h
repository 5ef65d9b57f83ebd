// The engine's version text, from the build.
#pragma once

namespace Engine {

#ifndef HALVORN_ENGINE_VERSION
#define HALVORN_ENGINE_VERSION "0.1"
#endif

inline const char* EngineVersion() { return HALVORN_ENGINE_VERSION; }

}  // namespace Engine
