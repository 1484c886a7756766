// Writing track codes. The game itself only reads them; the track tool and the benchmarks write
// them, in the one form every code reader accepts: "VCTRACK1:" and padded standard Base64 of the
// envelope around the gzipped JSON text.
#pragma once

#include <string>
#include <string_view>

// The JSON text gzipped (zlib's deflate with a gzip header, best compression); "" on failure.
std::string gzip_text(std::string_view text);
// Padded standard Base64.
std::string base64_encode(std::string_view bytes);
// The track code of a JSON text, with the prefix; "" when the text is larger than a code can
// declare or cannot be compressed.
std::string encode_track_code(std::string_view json_text);
