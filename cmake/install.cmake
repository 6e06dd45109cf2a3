# The installed game: bin/marbles, its data in share/marbles/, a desktop entry and icons; and
# the Debian package made from it (cpack -G DEB).
#
# The player finds its data from its own location (MARBLES_DATA_FROM_BIN, relative), so no path
# of this machine is compiled in. A build tree has no share/marbles/ beside its marbles: the
# marker file written there names the source tree instead, and the install never copies it.

include(GNUInstallDirs)

set(MARBLES_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/marbles)
# The folders of data the game ships, each installed as it is under share/marbles/ once it
# exists. A build tree reads them from the source tree, so a new folder (fonts, sounds) goes
# here only.
set(MARBLES_DATA_DIRS scenes images fonts)

cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE marbles_bin)
cmake_path(ABSOLUTE_PATH MARBLES_DATA_INSTALL_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE marbles_data)
cmake_path(RELATIVE_PATH marbles_data BASE_DIRECTORY ${marbles_bin} OUTPUT_VARIABLE marbles_data_from_bin)
target_compile_definitions(marbles PRIVATE MARBLES_DATA_FROM_BIN="${marbles_data_from_bin}")
file(GENERATE OUTPUT $<TARGET_FILE_DIR:marbles>/marbles-data-dir CONTENT "${PROJECT_SOURCE_DIR}\n")

install(TARGETS marbles RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(dir IN LISTS MARBLES_DATA_DIRS)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${MARBLES_DATA_INSTALL_DIR})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/marbles.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The package: dependencies come from the libraries the binary links (dpkg-shlibdeps), so a
# library added to the build is declared without a list to keep in step.
set(CPACK_PACKAGE_NAME marbles)
set(CPACK_PACKAGE_VENDOR "Marbles")
set(CPACK_PACKAGE_CONTACT "Marbles developers <marbles@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D marble-race game: sixteen racers, three tracks, a tournament")
set(CPACK_PACKAGE_DESCRIPTION "Sixteen marbles roll down physics tracks; the finish line awards points, a podium\n\
shows the winners, and a tournament of three races ends on a standings board.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens EGL at run time, so no linked library names it; a driver comes with any desktop.
# The labels' font is read from Debian's own package.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0")
include(CPack)
