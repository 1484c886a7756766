# The folders of the game core, SDL-free, for every build of it (desktop, web, Windows): one list,
# so that a folder added to the core reaches all three. Each build adds its own file store.
file(GLOB VC_CORE_SOURCES CONFIGURE_DEPENDS
  core/*.cpp game/*.cpp app/main_*.cpp app/screens/*.cpp ui/*.cpp ui/widgets/*.cpp i18n/*.cpp
  records/*.cpp settings/*.cpp tracks/*.cpp audio/*.cpp)
