# The desktop backend: SDL2 window with an OpenGL 3.3 renderer, Dear ImGui drawing, device input and sound output
# through OpenAL Soft, as its own library (the engine layer leaves engine/desktop/ out) and its own test program,
# which starts a private Xvfb.
find_package(OpenGL REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

file(GLOB desktop_all CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/engine/desktop/*.cpp")
set(desktop_sources "")
set(desktop_test_sources "")
foreach(src IN LISTS desktop_all)
  if(src MATCHES "_test\\.cpp$")
    list(APPEND desktop_test_sources "${src}")
  else()
    list(APPEND desktop_sources "${src}")
  endif()
endforeach()

add_library(halvorn_desktop STATIC ${desktop_sources})
target_include_directories(halvorn_desktop PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(halvorn_desktop PUBLIC halvorn_engine PRIVATE PkgConfig::SDL2 PkgConfig::IMGUI PkgConfig::OPENAL OpenGL::GL)

# Window tests of the vehicles layer live under its desktop/ folders and join the same program.
file(GLOB_RECURSE vehicles_desktop_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/vehicles/*/desktop/*_test.cpp")
list(APPEND desktop_test_sources ${vehicles_desktop_tests})

if(desktop_test_sources)
  add_executable(desktop_tests ${desktop_test_sources})
  set_target_properties(desktop_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(desktop_tests PRIVATE halvorn_desktop halvorn_testsupport GTest::gtest GTest::gmock)
  if(vehicles_desktop_tests)
    target_link_libraries(desktop_tests PRIVATE halvorn_vehicles)
  endif()
  add_test(NAME desktop_tests COMMAND desktop_tests --gtest_brief=1)
  set_tests_properties(desktop_tests PROPERTIES ENVIRONMENT
    "HALVORN_TEST=1;HALVORN_SOURCE_DIR=${CMAKE_SOURCE_DIR};HALVORN_GAME_DIR=${CMAKE_BINARY_DIR}/game")
endif()
