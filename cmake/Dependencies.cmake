# Debian libraries the engine layer is built on, gathered into one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
find_package(benchmark QUIET)

find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(IMGUI_LIB imgui REQUIRED)

add_library(halvorn_thirdparty INTERFACE)
target_include_directories(halvorn_thirdparty SYSTEM INTERFACE /usr/include/recastnavigation /usr/include/imgui)
target_compile_definitions(halvorn_thirdparty INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(halvorn_thirdparty INTERFACE
  Threads::Threads OpenSSL::Crypto CURL::libcurl nlohmann_json::nlohmann_json glm::glm PNG::PNG JPEG::JPEG
  PkgConfig::LIBZIP PkgConfig::BULLET PkgConfig::LIBSECRET
  ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB} ${CMAKE_DL_LIBS})
