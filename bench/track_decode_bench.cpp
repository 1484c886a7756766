// Decoding a track code of about 5 MB of JSON against its floor: zlib inflating the same gzip
// stream plus nlohmann parsing the same text. The decoder adds Base64, the nesting scan, the
// format test and the validation on top; the goal is to stay within 1.5 times the floor.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/large_track.hpp"
#include "tracks/track_code.hpp"
#include "tracks/track_code_writer.hpp"

namespace {

using json = nlohmann::json;

struct Fixture {
  std::string text = bench_tracks::large_document();
  std::string code = encode_track_code(text);
  std::string gzip = gzip_text(text);
};
const Fixture& fixture() {
  static const Fixture f;
  return f;
}

// The floor: one inflate into a buffer of the known size, then one parse.
json inflate_and_parse(const std::string& gz, std::size_t size) {
  std::unique_ptr<unsigned char[]> out(new unsigned char[size + 1]);
  z_stream zs{};
  inflateInit2(&zs, 16 + MAX_WBITS);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  zs.avail_in = static_cast<uInt>(gz.size());
  zs.next_out = out.get();
  zs.avail_out = static_cast<uInt>(size + 1);
  inflate(&zs, Z_FINISH);
  const std::size_t got = size + 1 - zs.avail_out;
  inflateEnd(&zs);
  return json::parse(out.get(), out.get() + got, nullptr, false);
}

template <typename F>
double best_seconds(F&& f, int runs) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(f());
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_InflateAndParse(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    json doc = inflate_and_parse(f.gzip, f.text.size());
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
  state.SetLabel(std::to_string(f.text.size()) + " bytes of JSON");
}
BENCHMARK(BM_InflateAndParse)->Unit(benchmark::kMillisecond);

void BM_DecodeTrackCode(benchmark::State& state) {
  const Fixture& f = fixture();
  bool ok = true;
  for (auto _ : state) {
    TrackDecodeResult r = decode_track_code(f.code);
    ok = ok && r.ok;
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
  // The ratio of the best run of each, the trees destroyed inside the timing in both.
  const double decode = best_seconds([&] { return decode_track_code(f.code).ok; }, 7);
  const double floor =
      best_seconds([&] { return inflate_and_parse(f.gzip, f.text.size()).size(); }, 7);
  char label[96];
  std::snprintf(label, sizeof label, "%.2fx inflate+parse, code of %zu chars%s", decode / floor,
                f.code.size(), ok ? "" : ", NOT DECODED");
  state.SetLabel(label);
}
BENCHMARK(BM_DecodeTrackCode)->Unit(benchmark::kMillisecond);

}  // namespace
