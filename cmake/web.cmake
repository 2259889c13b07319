# The phone build: the same layers compiled with Emscripten for the browser, linked into one page
# (pantrylab.js, pantrylab.wasm and the content as a preloaded data package). The SDL2 family,
# SQLite and utf8proc come from scripts/build-web-deps.sh, whose prefix is PANTRYLAB_WEB_DEPS; the header-only
# libraries are Debian's.
set(PANTRYLAB_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for WebAssembly")
if(NOT EXISTS "${PANTRYLAB_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "PANTRYLAB_WEB_DEPS must name the prefix that scripts/build-web-deps.sh prints")
endif()

# Emscripten's own headers shadow nothing of ours as long as the Debian folders do not come in whole:
# only the header-only libraries are linked into a folder of their own.
set(header_only "${CMAKE_BINARY_DIR}/header-only")
foreach(library nlohmann glm)
  file(MAKE_DIRECTORY "${header_only}")
  file(CREATE_LINK "/usr/include/${library}" "${header_only}/${library}" SYMBOLIC)
endforeach()

set(SDL2_DIR "${PANTRYLAB_WEB_DEPS}/lib/cmake/SDL2")
find_package(SDL2 REQUIRED CONFIG)
# The add-on libraries' own CMake files ask for libpng and the like even when their built-in decoders
# are used, so they are named here directly.
add_library(pantrylab_web_libraries INTERFACE)
foreach(library SDL2_image SDL2_ttf SDL2_mixer freetype sqlite3 utf8proc)
  target_link_libraries(pantrylab_web_libraries INTERFACE "${PANTRYLAB_WEB_DEPS}/lib/lib${library}.a")
endforeach()

target_include_directories(pantrylab_web_libraries SYSTEM INTERFACE
  "${PANTRYLAB_WEB_DEPS}/include" "${PANTRYLAB_WEB_DEPS}/include/SDL2" "${header_only}")
target_link_libraries(pantrylab_web_libraries INTERFACE SDL2::SDL2-static)
# Programming errors are exceptions, as on the desktop; a coroutine hands over to the next one with a
# tail call; <experimental/coroutine> is the toolchain's only coroutine header (platform/core/coroutine.h).
target_compile_options(pantrylab_web_libraries INTERFACE -fexceptions -mtail-call
  -Wno-deprecated-experimental-coroutine)
target_link_options(pantrylab_web_libraries INTERFACE -fexceptions -mtail-call)
# SDL's audio and timers call these from its JavaScript; the toolchain's own SDL port asks for them.
# (A list file: the build tool would double a "$" on the command line.)
file(WRITE "${CMAKE_BINARY_DIR}/sdl_js_functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(sdl_js_functions "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_js_functions.json")
target_link_options(pantrylab_web_libraries INTERFACE "${sdl_js_functions}")

pantrylab_layer(pantrylab_platform DIRS platform DEPS pantrylab_web_libraries)
pantrylab_layer(pantrylab_toolkit DIRS toolkit DEPS pantrylab_platform)
pantrylab_layer(pantrylab_game DIRS game advertising remote_config analytics DEPS pantrylab_toolkit)
pantrylab_layer(pantrylab_app DIRS app DEPS pantrylab_game)

file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp)
# Of the command line's code, only how a run of the game is made (the tools stay on the desktop).
add_executable(pantrylab ${web_sources} ${CMAKE_SOURCE_DIR}/src/cli/run_game.cpp
  ${CMAKE_SOURCE_DIR}/src/cli/game_options.cpp ${CMAKE_SOURCE_DIR}/src/cli/main_scene_frame_limit.cpp)
target_link_libraries(pantrylab PRIVATE pantrylab_app)
target_link_options(pantrylab PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','UTF8ToString','addRunDependency','removeRunDependency']"
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  --preload-file "${CMAKE_SOURCE_DIR}/content@/content")
set_property(TARGET pantrylab APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/content")

# The same page with nothing but SDL2 clearing and presenting: the baseline of the size and speed
# figures.
add_executable(bare_sdl_page web/bare/bare_sdl_page.cpp)
target_include_directories(bare_sdl_page PRIVATE "${PANTRYLAB_WEB_DEPS}/include/SDL2")
target_link_libraries(bare_sdl_page PRIVATE SDL2::SDL2-static)
target_link_options(bare_sdl_page PRIVATE "${sdl_js_functions}" -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2)
