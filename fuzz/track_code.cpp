// The track code decoder on arbitrary bytes, as pasted into the import screen: it answers with a
// validated document or with one message, never crashes, and holds memory bounded by the code's
// length and the size the envelope declares (libFuzzer's -rss_limit_mb watches that).
#include "tracks/track_code.hpp"

#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vc_fuzz;
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  const TrackDecodeResult r = decode_track_code(code, strings());
  if (!r.ok) {
    check(!r.error.empty(), "a refused code has no message");
    check(r.data.is_null(), "a refused code carries a document");
    return 0;
  }
  check(r.error.empty(), "an accepted code carries a message: " + r.error);
  check(r.data.is_object(), "an accepted code's document is not an object");
  check(validate_track_data(r.data, strings()).empty(), "an accepted document fails validation");
  // What the game stores of it is written and read back unchanged.
  const json again = json::parse(r.data.dump(), nullptr, false);
  check(again == r.data, "the document does not survive a dump and a parse");
  return 0;
}
