# The track editor's sources, for every build that carries the editor (desktop, web, Windows).
#   VC_EDITOR_MODEL_SOURCES  the editor's model, free of SDL: the draft, its document and code,
#                            its live check and the edits with undo
file(GLOB VC_EDITOR_MODEL_SOURCES CONFIGURE_DEPENDS editor/*.cpp)
