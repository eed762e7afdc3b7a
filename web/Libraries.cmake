# The browser build's libraries: built by scripts/web-deps.sh into RUNNER_WEB_PREFIX, offered
# under the same target names the desktop build gets from pkg-config and find_package.
if(NOT RUNNER_WEB_PREFIX OR NOT EXISTS "${RUNNER_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "RUNNER_WEB_PREFIX must name a folder made by scripts/web-deps.sh")
endif()

function(runner_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs "${RUNNER_WEB_PREFIX}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RUNNER_WEB_PREFIX}/include;${RUNNER_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

runner_web_library(PkgConfig::SDL2 SDL2_ttf freetype SDL2 z)
runner_web_library(PkgConfig::VORBISFILE vorbisfile vorbis ogg)
runner_web_library(PkgConfig::TINYXML2 tinyxml2)
runner_web_library(nlohmann_json::nlohmann_json)
runner_web_library(ZLIB::ZLIB z)
# One thread: the engine's locks compile to nothing and no worker is ever started.
add_library(Threads::Threads INTERFACE IMPORTED)
# The game catches the exceptions of its parsers (bad numbers, bad JSON); Emscripten leaves
# catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
