# Bullet, built by tools/bullet.sh from Debian's source package with the same settings for every
# compiler and processor (no fused multiply-adds), so that a seed is one race everywhere.
# Debian's own binaries differ: its arm64 build fuses. The build is cached outside the tree; a
# configure whose compiler has a cached build only looks it up.
set(marbles_bullet_args -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND marbles_bullet_args -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
endif()
# Its standard library is the game's; sanitizer flags stay out (Bullet is not what they test).
set(marbles_bullet_flags "")
if(EMSCRIPTEN)
  set(marbles_bullet_flags "-pthread")
elseif(MARBLES_WITH_LIBCXX)
  set(marbles_bullet_flags "-stdlib=libc++")
endif()
execute_process(
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/bullet.sh --flags=${marbles_bullet_flags} ${marbles_bullet_args}
  OUTPUT_VARIABLE marbles_bullet_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE marbles_bullet_result)
if(NOT marbles_bullet_result EQUAL 0 OR NOT EXISTS ${marbles_bullet_prefix}/include/bullet/btBulletDynamicsCommon.h)
  message(FATAL_ERROR "tools/bullet.sh could not build Bullet (see its messages above)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../tools/bullet.sh)
message(STATUS "Bullet: ${marbles_bullet_prefix}")

# Single precision only; the libraries in link order.
add_library(marbles_bullet INTERFACE)
target_include_directories(marbles_bullet SYSTEM INTERFACE ${marbles_bullet_prefix}/include/bullet)
foreach(lib BulletDynamics BulletCollision LinearMath)
  add_library(marbles_bullet_${lib} STATIC IMPORTED)
  set_target_properties(marbles_bullet_${lib} PROPERTIES IMPORTED_LOCATION ${marbles_bullet_prefix}/lib/lib${lib}.a)
  target_link_libraries(marbles_bullet INTERFACE marbles_bullet_${lib})
endforeach()

# The golden tournament was made with one Bullet: another may roll the marbles differently.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../tests/player/golden/versions.txt marbles_golden_bullet REGEX "^bullet ")
file(READ ${marbles_bullet_prefix}/version marbles_bullet_version)
string(STRIP "${marbles_bullet_version}" marbles_bullet_version)
if(NOT marbles_golden_bullet STREQUAL "bullet ${marbles_bullet_version}")
  message(WARNING "Bullet ${marbles_bullet_version} is not the one the golden tournament was made with "
                  "(tests/player/golden/versions.txt: ${marbles_golden_bullet})")
endif()
