// Decodes an MP3 file whole into a mixer chunk in the sound device's format, without holding the
// mixer's lock: SDL_mixer's own loader keeps the audio callback locked out while it decodes
// music, which would stall whatever already plays for as long as a track takes to decode.
#pragma once

#include <string>

struct Mix_Chunk;

// Null when the file cannot be opened or decoded, or holds no sound. The audio device must be
// open; the chunk is freed with Mix_FreeChunk.
Mix_Chunk* decode_mp3_chunk(const std::string& path);
