# The track editor's sources, for every build that carries the editor (desktop, web, Windows).
#   VC_EDITOR_MODEL_SOURCES  the editor's model, free of SDL: the draft, its document and code,
#                            its live check and the edits with undo
file(GLOB VC_EDITOR_MODEL_SOURCES CONFIGURE_DEPENDS editor/*.cpp)
#   VC_EDITOR_APP_SOURCES    the editor's window without SDL: its widgets, input, sharing and
#                            test play, drawn through the Canvas interface like the game's screens
#   VC_EDITOR_DESKTOP_MAIN   the desktop program vc-editor: the window in SDL around it
#   VC_EDITOR_WEB_MAIN       the same window in a browser, the site's editor.html
file(GLOB VC_EDITOR_APP_SOURCES CONFIGURE_DEPENDS editor_app/*.cpp)
list(FILTER VC_EDITOR_APP_SOURCES EXCLUDE REGEX "/editor_app/(editor|web)_main\\.cpp$")
set(VC_EDITOR_DESKTOP_MAIN editor_app/editor_main.cpp)
set(VC_EDITOR_WEB_MAIN editor_app/web_main.cpp)
