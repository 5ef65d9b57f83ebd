# The dedicated server is the game without the desktop library: no SDL, GL, audio device or GUI drawing library
# may be among the shared libraries it loads.
execute_process(COMMAND ldd "${SERVER}" RESULT_VARIABLE code OUTPUT_VARIABLE libs ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "ldd ${SERVER} failed: ${err}")
endif()
string(REGEX MATCHALL "lib(SDL[^ \t]*|GL[^ \t]*|EGL[^ \t]*|OpenGL[^ \t]*|openal[^ \t]*|imgui[^ \t]*|asound[^ \t]*|pulse[^ \t]*)"
       desktop "${libs}")
if(desktop)
  message(FATAL_ERROR "halvorn-server loads desktop libraries: ${desktop}\n${libs}")
endif()
