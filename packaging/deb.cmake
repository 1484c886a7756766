# The Debian package (./deb): `cpack -G DEB` on a build of the game packs what `cmake --install`
# lays out under /usr (the game and its track editor in /usr/games), with the documentation Debian
# asks of a package (the copyright file, the changelog and a manual page for each program, all
# compressed as Debian does)
# and its dependencies computed from the binary by dpkg-shlibdeps, plus the fonts the game looks
# for.

# The programs the package carries: ./deb builds this target (and vc_deb_doc) before packing.
set(VC_DEB_PROGRAMS velvetcrawl)
if(TARGET vc-editor)
  list(APPEND VC_DEB_PROGRAMS vc-editor)
endif()
add_custom_target(vc_deb_programs)
add_dependencies(vc_deb_programs ${VC_DEB_PROGRAMS})

set(VC_DEB_DOC "${CMAKE_BINARY_DIR}/deb-doc")
file(MAKE_DIRECTORY "${VC_DEB_DOC}")
set(VC_DEB_PAGES "")
set(VC_DEB_COMMANDS "")
foreach(program ${VC_DEB_PROGRAMS})
  configure_file(packaging/debian/${program}.6 "${VC_DEB_DOC}/${program}.6" @ONLY)
  list(APPEND VC_DEB_PAGES "${VC_DEB_DOC}/${program}.6.gz")
  list(APPEND VC_DEB_COMMANDS
    COMMAND gzip -9nc "${VC_DEB_DOC}/${program}.6" > "${VC_DEB_DOC}/${program}.6.gz")
endforeach()
add_custom_command(OUTPUT "${VC_DEB_DOC}/changelog.gz" ${VC_DEB_PAGES}
  COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/debian/changelog" > "${VC_DEB_DOC}/changelog.gz"
  ${VC_DEB_COMMANDS}
  DEPENDS packaging/debian/changelog packaging/debian/velvetcrawl.6 packaging/debian/vc-editor.6
  COMMENT "Compressing the changelog and the manual pages")
add_custom_target(vc_deb_doc ALL DEPENDS "${VC_DEB_DOC}/changelog.gz" ${VC_DEB_PAGES})
install(FILES packaging/copyright "${VC_DEB_DOC}/changelog.gz" DESTINATION share/doc/velvetcrawl)
install(FILES ${VC_DEB_PAGES} DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velvetcrawl)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Velvet Crawl developers <developers@velvetcrawl.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/packaging/debian/games_folder.cmake")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake game for short breaks")
set(CPACK_PACKAGE_DESCRIPTION "Steer a snake around a board of 20 by 30 cells with the arrow keys:
every fruit it eats makes it longer and faster, and a wall, an obstacle or its
own body ends the game. Options add power fruits, a widening fruit, rotten
fruit, a mouse hunt and levels with obstacles and doors; tracks are level sets
shared as a line of text. The game keeps its records on the computer, speaks
seven languages and plays its own music and sound effects.")
include(CPack)
