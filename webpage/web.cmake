# The web build (emcmake): the game core, the SDL drawing and input of platform/, the web platform
# and app/web_main.cpp, linked into velvetcrawl.js + .wasm in <build>/link, then put together with
# its files, our page, the service worker and the manifest into <build>/site (make_site.mjs).
# The track editor is the same editor code as the desktop's vc-editor with editor_app/web_main.cpp,
# linked into vc-editor.js + .wasm beside the game and put at <build>/site/editor.html.
# The libraries come from the prefix that ./web builds (CMAKE_PREFIX_PATH); no tests, no tools.

set(VC_WEB_PREFIX "${CMAKE_PREFIX_PATH}")
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
set(ZLIB_ROOT "${VC_WEB_PREFIX}")
find_package(ZLIB REQUIRED)
find_library(VC_UNIBREAK_LIB unibreak PATHS "${VC_WEB_PREFIX}/lib" NO_DEFAULT_PATH REQUIRED)
find_path(VC_HEADERS_DIR nlohmann/json.hpp PATHS "${VC_WEB_PREFIX}/include" NO_DEFAULT_PATH REQUIRED)

add_compile_options(-Wall -Wextra)

# The same rules and core as the desktop's vc_rules and vc_core, from the same lists.
include(cmake/core_sources.cmake)
add_library(vc_rules STATIC ${VC_RULES_SOURCES})
target_include_directories(vc_rules PUBLIC ${CMAKE_SOURCE_DIR})
# nlohmann and fmt are header-only here (their headers copied into the prefix).
target_include_directories(vc_rules SYSTEM PUBLIC "${VC_HEADERS_DIR}")
target_link_libraries(vc_rules PUBLIC ZLIB::ZLIB)
add_library(vc_core STATIC ${VC_CORE_SOURCES} platform/file_store.cpp)
target_link_libraries(vc_core PUBLIC vc_rules "${VC_UNIBREAK_LIB}")
target_compile_definitions(vc_core PUBLIC VC_VERSION="${PROJECT_VERSION}"
  VC_SOURCE_DIR="${CMAKE_SOURCE_DIR}" FMT_HEADER_ONLY=1)

# The fonts: three subsets of Noto Sans CJK (see webpage/subset_fonts.py).
set(VC_NOTO_CJK "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
set(VC_WEB_FONTS "${CMAKE_BINARY_DIR}/fonts")
set(VC_WEB_FONT_LATIN "${VC_WEB_FONTS}/NotoSansCJK-Latin-subset.otf")
set(VC_WEB_FONT_FILES "${VC_WEB_FONT_LATIN}" "${VC_WEB_FONTS}/NotoSansCJK-JP-subset.otf"
  "${VC_WEB_FONTS}/NotoSansCJK-SC-subset.otf")
add_custom_command(OUTPUT ${VC_WEB_FONT_FILES}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/webpage/subset_fonts.py
    ${CMAKE_SOURCE_DIR}/locale/i18n.csv ${VC_NOTO_CJK} ${VC_WEB_FONTS}
  DEPENDS ${CMAKE_SOURCE_DIR}/webpage/subset_fonts.py ${CMAKE_SOURCE_DIR}/locale/i18n.csv
  COMMENT "Cutting the web fonts out of Noto Sans CJK")
add_custom_target(vc_web_fonts DEPENDS ${VC_WEB_FONT_FILES})

# The linked game goes to <build>/link; the site (webpage/make_site.mjs) to <build>/site.
set(VC_LINK "${CMAKE_BINARY_DIR}/link")
set(VC_SITE "${CMAKE_BINARY_DIR}/site")
# The browser's loop and platform, shared by the game and the editor.
add_library(vc_web_loop STATIC app/loop_step.cpp app/web_loop.cpp platform/web_platform.cpp
  platform/web_audio.cpp platform/sdl_canvas.cpp platform/sdl_text.cpp platform/sdl_input.cpp
  platform/sdl_gamepad.cpp platform/web_mixer_audio.cpp platform/png_file.cpp
  platform/sdl_image_scaling.cpp
  platform/text_width_cache.cpp)
target_link_libraries(vc_web_loop PUBLIC vc_core SDL2::SDL2-static
  SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static)

# SDL_mixer's web audio calls two library functions Emscripten does not include by itself.
file(WRITE "${CMAKE_BINARY_DIR}/library_funcs.json" "[\"$autoResumeAudioContext\",\"$dynCall\"]")

# A program of the site: linked into <build>/link as NAME.js + NAME.wasm. The download is most of
# the page's start on a phone: ./web compiles for size (MinSizeRel), and the linker's optimiser
# shrinks the whole further.
function(vc_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${VC_LINK}")
  target_link_options(${target} PRIVATE
    -Oz
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web_platform.js"
    -lidbfs.js
    # SDL's renderer needs no WebGL extension; enabling every one the browser offers costs the
    # first frame tens of milliseconds on a slow phone.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sALLOW_MEMORY_GROWTH=1
    -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json"
    "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
    "-sEXPORTED_RUNTIME_METHODS=[UTF8ToString,ccall]")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/platform/web_platform.js)
endfunction()

add_executable(velvetcrawl app/web_main.cpp)
target_link_libraries(velvetcrawl PRIVATE vc_web_loop)
vc_web_program(velvetcrawl)

# The track editor: the editor's model and window from their lists (cmake/editor_sources.cmake),
# with the browser's own start.
include(cmake/editor_sources.cmake)
add_library(vc_editor_model STATIC ${VC_EDITOR_MODEL_SOURCES})
target_link_libraries(vc_editor_model PUBLIC vc_rules)
add_library(vc_editor_app STATIC ${VC_EDITOR_APP_SOURCES})
target_link_libraries(vc_editor_app PUBLIC vc_core vc_editor_model)
add_executable(vc-editor ${VC_EDITOR_WEB_MAIN})
target_link_libraries(vc-editor PRIVATE vc_editor_app vc_web_loop)
vc_web_program(vc-editor)

# The site: what the first frame needs (the icons, the string table, the Latin face) in one pack;
# the sounds and the music fetched after the first frame, in the order they are first wanted; the
# Japanese and Chinese faces when those languages are shown. Music is the largest part;
# VC_WEB_MUSIC=OFF leaves it out (the game then plays its effects only).
option(VC_WEB_MUSIC "Put the music into the web build" ON)
# The icons go recompressed (losslessly) when optipng is there: they are most of the pack.
file(GLOB VC_ICON_FILES CONFIGURE_DEPENDS assets/icons/*.png)
find_program(VC_OPTIPNG optipng)
if(VC_OPTIPNG)
  set(VC_WEB_ICONS "${CMAKE_BINARY_DIR}/icons")
  set(VC_WEB_ICON_COPIES "")
  foreach(icon ${VC_ICON_FILES})
    get_filename_component(name "${icon}" NAME)
    list(APPEND VC_WEB_ICON_COPIES "${VC_WEB_ICONS}/${name}")
  endforeach()
  add_custom_command(OUTPUT "${VC_WEB_ICONS}/.done"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${VC_WEB_ICONS}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VC_WEB_ICONS}"
    COMMAND ${CMAKE_COMMAND} -E copy ${VC_ICON_FILES} "${VC_WEB_ICONS}"
    COMMAND "${VC_OPTIPNG}" -quiet -o2 -strip all ${VC_WEB_ICON_COPIES}
    COMMAND ${CMAKE_COMMAND} -E touch "${VC_WEB_ICONS}/.done"
    DEPENDS ${VC_ICON_FILES}
    COMMENT "Recompressing the icons for the web"
    VERBATIM)
  set(VC_WEB_ICONS_DONE "${VC_WEB_ICONS}/.done")
else()
  set(VC_WEB_ICONS "${CMAKE_SOURCE_DIR}/assets/icons")
  set(VC_WEB_ICONS_DONE "")
endif()
set(VC_SITE_FILES
  --core "/assets/icons=${VC_WEB_ICONS}"
  --core "/locale/i18n.csv=${CMAKE_SOURCE_DIR}/locale/i18n.csv"
  --core "/fonts/NotoSansCJK-Latin-subset.otf=${VC_WEB_FONT_LATIN}"
  --background "/assets/sfx=${CMAKE_SOURCE_DIR}/assets/sfx")
if(VC_WEB_MUSIC)
  list(APPEND VC_SITE_FILES
    --background "/assets/music/MainTheme.mp3=${CMAKE_SOURCE_DIR}/assets/music/MainTheme.mp3"
    --background "/assets/music/GameTheme.mp3=${CMAKE_SOURCE_DIR}/assets/music/GameTheme.mp3"
    --background "/assets/music/CatchTheMouse-02.mp3=${CMAKE_SOURCE_DIR}/assets/music/CatchTheMouse-02.mp3")
endif()
list(APPEND VC_SITE_FILES
  --on-demand "/fonts/NotoSansCJK-JP-subset.otf=${VC_WEB_FONTS}/NotoSansCJK-JP-subset.otf"
  --on-demand "/fonts/NotoSansCJK-SC-subset.otf=${VC_WEB_FONTS}/NotoSansCJK-SC-subset.otf")
file(GLOB_RECURSE VC_SITE_INPUTS CONFIGURE_DEPENDS assets/* locale/* webpage/icons/*)
find_program(VC_NODE node REQUIRED)
add_custom_command(OUTPUT "${VC_SITE}/index.html"
  COMMAND "${VC_NODE}" ${CMAKE_SOURCE_DIR}/webpage/make_site.mjs "${VC_SITE}"
    --link "${VC_LINK}" --page ${CMAKE_SOURCE_DIR}/webpage/index.html
    --loader ${CMAKE_SOURCE_DIR}/webpage/loader.js --style ${CMAKE_SOURCE_DIR}/webpage/page.css
    --editor ${CMAKE_SOURCE_DIR}/webpage/editor.html
    --worker ${CMAKE_SOURCE_DIR}/webpage/sw.js
    --manifest ${CMAKE_SOURCE_DIR}/webpage/manifest.webmanifest
    --icons ${CMAKE_SOURCE_DIR}/webpage/icons ${VC_SITE_FILES}
  DEPENDS velvetcrawl vc-editor ${VC_SITE_INPUTS} ${VC_WEB_FONT_FILES}
    ${VC_WEB_ICONS_DONE} ${CMAKE_SOURCE_DIR}/webpage/make_site.mjs
    ${CMAKE_SOURCE_DIR}/webpage/index.html ${CMAKE_SOURCE_DIR}/webpage/editor.html
    ${CMAKE_SOURCE_DIR}/webpage/loader.js
    ${CMAKE_SOURCE_DIR}/webpage/page.css ${CMAKE_SOURCE_DIR}/webpage/sw.js
    ${CMAKE_SOURCE_DIR}/webpage/manifest.webmanifest
  COMMENT "Putting the web site together")
add_custom_target(velvetcrawl_web ALL DEPENDS "${VC_SITE}/index.html" vc_web_fonts)

# The web benchmark's reference (bench/web_bare.cpp), built only when asked for
# (cmake --build build/web --target vc_web_bare): its page and files go to <build>/bare-site.
set(VC_BARE_SITE "${CMAKE_BINARY_DIR}/bare-site")
add_executable(web_bare EXCLUDE_FROM_ALL bench/web_bare.cpp)
add_dependencies(web_bare vc_web_fonts)
target_link_libraries(web_bare PRIVATE SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static ZLIB::ZLIB)
set_target_properties(web_bare PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${VC_BARE_SITE}")
target_link_options(web_bare PRIVATE -Oz -sENVIRONMENT=web
  "SHELL:--preload-file ${VC_WEB_FONT_LATIN}@/fonts/NotoSansCJK-Latin-subset.otf")
add_custom_command(OUTPUT "${VC_BARE_SITE}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web_bare.html "${VC_BARE_SITE}/index.html"
  DEPENDS web_bare ${CMAKE_SOURCE_DIR}/bench/web_bare.html)
add_custom_target(vc_web_bare DEPENDS "${VC_BARE_SITE}/index.html")
