# The web build (Debian's emscripten; tools/web.sh): the libraries built by tools/web_deps.sh
# into MARBLES_WEB_PREFIX, under the names the native build finds them by. Everything is built
# for threads: the store's writer and the ads network run on workers as they do on a desktop.
set(MARBLES_WEB_PREFIX "" CACHE PATH "The libraries of tools/web_deps.sh")
if(NOT EXISTS ${MARBLES_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "MARBLES_WEB_PREFIX (${MARBLES_WEB_PREFIX}) holds no libSDL2.a: build with tools/web.sh")
endif()
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)

function(marbles_web_library target)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set(includes)
  foreach(i ${L_INCLUDES})
    list(APPEND includes ${MARBLES_WEB_PREFIX}/include/${i})
  endforeach()
  set(libs ${L_LINK})
  foreach(l ${L_LIBS})
    list(APPEND libs ${MARBLES_WEB_PREFIX}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

marbles_web_library(SQLite::SQLite3 INCLUDES . LIBS sqlite3)
marbles_web_library(nlohmann_json::nlohmann_json INCLUDES .)
marbles_web_library(fmt::fmt-header-only INCLUDES .)
set_property(TARGET fmt::fmt-header-only APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
marbles_web_library(spdlog::spdlog_header_only INCLUDES .)
marbles_web_library(glm::glm INCLUDES .)
marbles_web_library(CLI11::CLI11 INCLUDES .)
marbles_web_library(PkgConfig::STB INCLUDES stb LIBS stb)
# SDL's audio and events call two of emscripten's JavaScript helpers, which a link includes only
# when asked: web/library.js asks.
marbles_web_library(SDL2::SDL2 INCLUDES SDL2 LIBS SDL2
                    LINK --js-library=${PROJECT_SOURCE_DIR}/web/library.js
                         -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=marbles_sdl_helpers)
marbles_web_library(PkgConfig::SDL2_mixer INCLUDES SDL2 LIBS SDL2_mixer SDL2)
# WebGL 2 is OpenGL ES 3.0; emscripten's own headers and library.
marbles_web_library(PkgConfig::GLES LINK -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
