# The Windows build (./windows, cross-built with mingw-w64): the game core, the SDL platform and
# app/main.cpp, linked statically with the libraries that ./windows builds (CMAKE_PREFIX_PATH) into
# one velvetcrawl.exe, a windowed program (no console) with the snake icon; the track editor
# likewise into vc-editor.exe beside it. `cmake --install` lays out the folder that goes into the
# zip: the two .exe files, their data, their fonts and the licences.
# The tests and tools run on Linux; with VC_BUILD_TESTS=ON only the tests of what differs on
# Windows (the file store, and the gamepads through the SDL built here) are built too
# (vc-win-tests.exe, GoogleTest from Debian's googletest sources), for tests/windows/run.sh to run
# under Wine.

set(VC_WIN_PREFIX "${CMAKE_PREFIX_PATH}")
find_package(Threads REQUIRED)  # HarfBuzz's exported target names it
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(mpg123 CONFIG REQUIRED)
set(ZLIB_ROOT "${VC_WIN_PREFIX}")
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_library(VC_UNIBREAK_LIB libunibreak.a PATHS "${VC_WIN_PREFIX}/lib" NO_DEFAULT_PATH REQUIRED)
find_path(VC_HEADERS_DIR nlohmann/json.hpp PATHS "${VC_WIN_PREFIX}/include" NO_DEFAULT_PATH
  REQUIRED)

add_compile_options(-Wall -Wextra)
# Windows headers without min and max macros, and with the wide-character API as the default.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)

# The same rules and core as the desktop's vc_rules and vc_core, from the same lists, in one
# library; the data folder's files are kept with the Windows file API.
include(cmake/core_sources.cmake)
add_library(vc_core STATIC ${VC_RULES_SOURCES} ${VC_CORE_SOURCES} platform/file_store_win.cpp)
target_include_directories(vc_core PUBLIC ${CMAKE_SOURCE_DIR})
# nlohmann and fmt are header-only here (their headers copied into the prefix).
target_include_directories(vc_core SYSTEM PUBLIC "${VC_HEADERS_DIR}")
target_link_libraries(vc_core PUBLIC "${VC_UNIBREAK_LIB}" ZLIB::ZLIB)
target_compile_definitions(vc_core PUBLIC VC_VERSION="${PROJECT_VERSION}"
  VC_SOURCE_DIR="${CMAKE_SOURCE_DIR}" FMT_HEADER_ONLY=1)

file(GLOB VC_SDL_SOURCES CONFIGURE_DEPENDS platform/sdl_*.cpp)
add_library(vc_sdl STATIC ${VC_SDL_SOURCES} platform/desktop_start_win.cpp platform/png_file.cpp
  platform/text_width_cache.cpp)
target_link_libraries(vc_sdl PUBLIC vc_core SDL2::SDL2-static SDL2_image::SDL2_image-static
  SDL2_ttf::SDL2_ttf-static MPG123::libmpg123)

# The fonts beside the .exe: Windows has no fontconfig. Noto Sans CJK's two faces cut down to
# the string table's characters as for the web, but with their hinting and layout tables, so
# that the text looks exactly as on Linux; DejaVu Sans for what they lack.
set(VC_NOTO_CJK "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
set(VC_DEJAVU "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set(VC_WIN_FONTS "${CMAKE_BINARY_DIR}/fonts")
set(VC_WIN_FONT_FILES "${VC_WIN_FONTS}/NotoSansCJK-JP-subset.otf"
  "${VC_WIN_FONTS}/NotoSansCJK-SC-subset.otf")
add_custom_command(OUTPUT ${VC_WIN_FONT_FILES}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/webpage/subset_fonts.py --hinted
    ${CMAKE_SOURCE_DIR}/locale/i18n.csv ${VC_NOTO_CJK} ${VC_WIN_FONTS}
  DEPENDS ${CMAKE_SOURCE_DIR}/webpage/subset_fonts.py ${CMAKE_SOURCE_DIR}/locale/i18n.csv
  COMMENT "Cutting the fonts out of Noto Sans CJK")
add_custom_target(vc_win_fonts ALL DEPENDS ${VC_WIN_FONT_FILES})

# The resources of a program: the icon, its name and description, the version, the manifest.
set(VC_ICON "${CMAKE_SOURCE_DIR}/packaging/icons/velvetcrawl.ico")
set(VC_MANIFEST "${CMAKE_SOURCE_DIR}/packaging/windows/velvetcrawl.manifest")
function(vc_win_resources name description out)
  set(VC_RC_NAME "${name}")
  set(VC_RC_DESCRIPTION "${description}")
  configure_file(packaging/windows/velvetcrawl.rc.in "${CMAKE_BINARY_DIR}/${name}.rc" @ONLY)
  set_property(SOURCE "${CMAKE_BINARY_DIR}/${name}.rc" APPEND PROPERTY OBJECT_DEPENDS
    "${VC_ICON}" "${VC_MANIFEST}")
  set(${out} "${CMAKE_BINARY_DIR}/${name}.rc" PARENT_SCOPE)
endfunction()

add_library(vc_win_loop STATIC app/window_loop.cpp app/loop_step.cpp)
target_link_libraries(vc_win_loop PUBLIC vc_sdl)

vc_win_resources(velvetcrawl "Velvet Crawl" VC_GAME_RC)
add_executable(velvetcrawl WIN32 app/main.cpp "${VC_GAME_RC}")
target_link_libraries(velvetcrawl PRIVATE vc_win_loop SDL2::SDL2main)
# One .exe: the C and C++ runtimes and the thread library linked in, no DLL to carry along.
target_link_options(velvetcrawl PRIVATE -static -s)

# The track editor beside it, built the same way from the editor's lists.
include(cmake/editor_sources.cmake)
add_library(vc_editor_app STATIC ${VC_EDITOR_MODEL_SOURCES} ${VC_EDITOR_APP_SOURCES})
target_link_libraries(vc_editor_app PUBLIC vc_core)
vc_win_resources(vc-editor "Velvet Crawl Track Editor" VC_EDITOR_RC)
add_executable(vc-editor WIN32 ${VC_EDITOR_DESKTOP_MAIN} "${VC_EDITOR_RC}")
target_link_libraries(vc-editor PRIVATE vc_editor_app vc_win_loop SDL2::SDL2main)
target_link_options(vc-editor PRIVATE -static -s)

if(VC_BUILD_TESTS)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  add_executable(vc-win-tests tests/platform/file_store_test.cpp
    tests/platform/sdl_gamepad_test.cpp)
  target_link_libraries(vc-win-tests PRIVATE vc_sdl gtest gtest_main)
  target_link_options(vc-win-tests PRIVATE -static)
endif()

# The folder in the zip. The licences: the game's own, each library's and each font's.
install(TARGETS velvetcrawl vc-editor RUNTIME DESTINATION .)
install(DIRECTORY locale assets DESTINATION .)
install(FILES tracks/samples/garden_paths.txt tracks/samples/spiral_climb.txt
  tracks/samples/stone_maze.txt DESTINATION tracks)
install(FILES ${VC_WIN_FONT_FILES} "${VC_DEJAVU}" DESTINATION fonts)
install(DIRECTORY "${VC_WIN_PREFIX}/licences/" DESTINATION licences)
install(FILES packaging/copyright RENAME velvetcrawl.txt DESTINATION licences)
install(FILES /usr/share/doc/fonts-noto-cjk/copyright RENAME fonts-noto-cjk.txt
  DESTINATION licences)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright RENAME fonts-dejavu.txt
  DESTINATION licences)
install(FILES /usr/share/doc/mingw-w64-common/copyright RENAME mingw-w64-runtime.txt
  DESTINATION licences)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright RENAME gcc-runtime.txt
  DESTINATION licences)
