// The game's mixer: the buses, the three music players with their cross-fade, and the pool of
// effect players, over the platform's sound device.
#pragma once

class GameAudio {};
