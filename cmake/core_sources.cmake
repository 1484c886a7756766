# The game's SDL-free sources, for every build of it (desktop, web, Windows): one list each, so
# that a folder added reaches all three. Each build adds its own file store.
#   VC_RULES_SOURCES  the rules: the common pieces, the track code and the round
#   VC_CORE_SOURCES   the application without its window: Main, the screens, the stores, the texts
#                     and the audio, drawn through the Canvas interface
file(GLOB VC_RULES_SOURCES CONFIGURE_DEPENDS core/*.cpp tracks/*.cpp game/*.cpp)
file(GLOB VC_CORE_SOURCES CONFIGURE_DEPENDS
  app/main_*.cpp app/screens/*.cpp ui/*.cpp ui/widgets/*.cpp i18n/*.cpp records/*.cpp
  settings/*.cpp audio/*.cpp)
