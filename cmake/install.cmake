# The installed game: games/marbles, its data in share/marbles/, a desktop entry, icons, AppStream
# metainfo, a man page and the licence; and the Debian package made from it (cpack -G DEB).
#
# The player finds its data from its own location (MARBLES_DATA_FROM_BIN, relative), so no path
# of this machine is compiled in. A build tree has no share/marbles/ beside its marbles: the
# marker file written there names the source tree instead, and the install never copies it.

include(GNUInstallDirs)

# Debian keeps games in games/ (on PATH), not bin/.
set(MARBLES_BIN_INSTALL_DIR games)
set(MARBLES_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/marbles)
set(MARBLES_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/marbles)
# The folders of data the game ships, each installed as it is under share/marbles/ once it
# exists. A build tree reads them from the source tree, so a new folder (fonts, sounds) goes
# here only.
set(MARBLES_DATA_DIRS scenes images fonts)
set(MARBLES_PACKAGE_MAINTAINER "the Marbles authors <marbles@example.org>"
    CACHE STRING "The Debian package's Maintainer field")

cmake_path(ABSOLUTE_PATH MARBLES_BIN_INSTALL_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE marbles_bin)
cmake_path(ABSOLUTE_PATH MARBLES_DATA_INSTALL_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE marbles_data)
cmake_path(RELATIVE_PATH marbles_data BASE_DIRECTORY ${marbles_bin} OUTPUT_VARIABLE marbles_data_from_bin)
target_compile_definitions(marbles PRIVATE MARBLES_DATA_FROM_BIN="${marbles_data_from_bin}")
file(GENERATE OUTPUT $<TARGET_FILE_DIR:marbles>/marbles-data-dir CONTENT "${PROJECT_SOURCE_DIR}\n")

# The changelog's last entry gives the release's version, which must be the project's, and its
# date, which stands for "now" wherever a file would carry one (the man page, the archive's
# times), so that two builds of a release make the same package.
set(marbles_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${marbles_changelog})
file(STRINGS ${marbles_changelog} marbles_changelog_head LIMIT_COUNT 1)
string(REGEX MATCH "\\(([^)]+)\\)" marbles_changelog_version "${marbles_changelog_head}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${marbles_changelog}: the last entry's version is '${CMAKE_MATCH_1}', the project's "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
file(STRINGS ${marbles_changelog} marbles_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "  (.+)$" marbles_changelog_date "${marbles_changelog_trailer}")
execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%s OUTPUT_VARIABLE MARBLES_SOURCE_DATE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE marbles_date_failed)
if(marbles_date_failed)
  message(FATAL_ERROR "${marbles_changelog}: the last entry's trailer has no date that 'date' reads: "
                      "'${marbles_changelog_trailer}'")
endif()

# gzip -n: no name or time in the file, so that it is the same in every build.
set(marbles_docs ${CMAKE_CURRENT_BINARY_DIR}/doc)
add_custom_command(OUTPUT ${marbles_docs}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${marbles_docs}
                   COMMAND gzip -9nc ${marbles_changelog} > ${marbles_docs}/changelog.gz
                   DEPENDS ${marbles_changelog} VERBATIM)
set(marbles_doc_outputs ${marbles_docs}/changelog.gz)

# The man page, made from --help by help2man (a cross build's player cannot run here).
find_program(MARBLES_HELP2MAN help2man)
if(MARBLES_HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  add_custom_command(OUTPUT ${marbles_docs}/marbles.6.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${marbles_docs}
                     COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${MARBLES_SOURCE_DATE_EPOCH}
                             ${MARBLES_HELP2MAN} --no-info --section=6 --name "3D marble-race game"
                             --output=${marbles_docs}/marbles.6 $<TARGET_FILE:marbles>
                     COMMAND gzip -9nf ${marbles_docs}/marbles.6
                     DEPENDS marbles VERBATIM)
  list(APPEND marbles_doc_outputs ${marbles_docs}/marbles.6.gz)
  install(FILES ${marbles_docs}/marbles.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found (or a cross build): no man page (tools/deps.sh installs help2man)")
endif()
add_custom_target(marbles_docs ALL DEPENDS ${marbles_doc_outputs})

install(TARGETS marbles RUNTIME DESTINATION ${MARBLES_BIN_INSTALL_DIR})
# A stripped install (the package's) also drops the compilers' notes, as Debian's own packages do.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MARBLES_BIN_INSTALL_DIR}/marbles\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
foreach(dir IN LISTS MARBLES_DATA_DIRS)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${MARBLES_DATA_INSTALL_DIR})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/marbles.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/marbles.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.example.marbles.metainfo.xml)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${marbles_docs}/changelog.gz
        DESTINATION ${MARBLES_DOC_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME marbles)

# The package: dependencies come from the libraries the binary links (dpkg-shlibdeps), so a
# library added to the build is declared without a list to keep in step.
set(CPACK_PACKAGE_NAME marbles)
set(CPACK_PACKAGE_VENDOR "the Marbles authors")
set(CPACK_PACKAGE_CONTACT "${MARBLES_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MARBLES_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D marble-race game: sixteen racers, three tracks, a tournament")
set(CPACK_PACKAGE_DESCRIPTION "Sixteen marbles roll down physics tracks; the finish line awards points,\n\
a podium shows the winners, and a tournament of three races ends on a\n\
standings board. Without a display the game plays a tournament by itself\n\
and prints what happened.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens EGL and its driver at run time, so no linked library names them: Mesa's EGL and its
# drivers (llvmpipe where there is no GPU) make a picture on a bare system. The labels' font is
# Debian's own package, found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
# Every file of the package carries the release's date, not the time of the cpack run.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake
     CONTENT "set(ENV{SOURCE_DATE_EPOCH} ${MARBLES_SOURCE_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
