# Run by cpack after the install into its staging folder (CPACK_PRE_BUILD_SCRIPTS): a Debian
# game lives in /usr/games, which is on every user's PATH, and still finds its data in
# ../share/velvetcrawl beside that folder. The track editor goes along when the build has it.
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${stage}/bin/velvetcrawl")
  message(FATAL_ERROR "no bin/velvetcrawl in the staging folder ${stage}")
endif()
file(MAKE_DIRECTORY "${stage}/games")
file(GLOB programs RELATIVE "${stage}/bin" "${stage}/bin/*")
foreach(program ${programs})
  file(RENAME "${stage}/bin/${program}" "${stage}/games/${program}")
endforeach()
file(REMOVE_RECURSE "${stage}/bin")
