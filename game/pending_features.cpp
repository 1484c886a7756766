// Hooks of features that are not built yet: the tick and the round reset already call them at
// their places, so each feature replaces its hook here with its own file when it lands.
#include "game/main.hpp"
