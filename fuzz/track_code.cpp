// The track code decoder on arbitrary bytes, as pasted into the import screen: it answers with a
// validated document or with one message, never crashes, and holds memory bounded by the code's
// length and the size the envelope declares (libFuzzer's -rss_limit_mb watches that).
#include "tracks/track_code.hpp"

#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "i18n/track_problem_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vc_fuzz;
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  const TrackDecodeResult r = decode_track_code(code);
  if (!r.ok) {
    check(!r.problem.ok(), "a refused code names no fault");
    check(!track_problem_text(r.problem, strings()).empty(), "a refused code has no message");
    check(r.document.is_null() && r.text.empty(), "a refused code carries a document");
    return 0;
  }
  check(r.problem.ok(),
        "an accepted code carries a fault: " + track_problem_text(r.problem, strings()));
  check(r.document.is_object(), "an accepted code's document is not an object");
  check(validate_track_data(r.document).ok(), "an accepted document fails validation");
  // What the game stores of it is the phases list as the document holds it, every member kept.
  const json whole = json::parse(r.text, nullptr, false);
  check(whole.is_object() && whole.contains("phases"), "the document's text is not the document");
  check(json::parse(r.phases_text(), nullptr, false) == whole["phases"],
        "the stored phases are not the document's");
  return 0;
}
