// vc-track: makes, reads and checks track codes, the way the import screen reads them.
//
//   vc-track [--locale CODE] [--table PATH] encode FILE.json   the code on stdout
//   vc-track [--locale CODE] [--table PATH] decode CODE|-      the document, pretty, on stdout
//   vc-track [--locale CODE] [--table PATH] check FILE.json    "ok" on stdout
//
// A document or code that the game would refuse gives the message the import screen would show
// (on stderr for encode, on stdout for decode and check) and exit code 1. The message language
// is English unless --locale names another of the game's languages. Exit code 2: bad usage, or a
// file or string table that cannot be read.
//
// encode writes the document compactly, its members in the order of the file; the code is
// decoded again before it is printed, so every code it prints imports.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/i18n.hpp"
#include "i18n/track_problem_text.hpp"
#include "platform/file_store.hpp"
#include "tracks/track_code.hpp"
#include "tracks/track_code_writer.hpp"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_INVALID = 1;
constexpr int EXIT_USAGE = 2;

int usage(const std::string& problem = {}) {
  if (!problem.empty()) std::cerr << "vc-track: " << problem << "\n";
  std::cerr << "usage: vc-track [--locale CODE] [--table PATH] encode FILE.json\n"
               "       vc-track [--locale CODE] [--table PATH] decode CODE|-\n"
               "       vc-track [--locale CODE] [--table PATH] check FILE.json\n";
  return EXIT_USAGE;
}

// The JSON text a code carries for this file: compact, in the file's member order. Text that is
// not JSON, or nested too deep to be parsed safely, is carried as it is, so that the decoder
// names its fault just as it would for anyone else's code.
std::string payload_of(const std::string& file_text) {
  if (!json_depth_within(file_text)) return file_text;
  const auto doc = nlohmann::ordered_json::parse(file_text, nullptr, false);
  if (doc.is_discarded()) return file_text;
  return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Encodes the file and decodes the code again: the code, or the decoder's problem with it.
struct Encoded {
  std::string code;
  TrackDecodeResult result;
};
Encoded encode_file(const std::string& file_text) {
  const std::string payload = payload_of(file_text);
  Encoded out;
  if (payload.size() > TRACK_CODE_MAX_BYTES) {
    out.result.problem = {.fault = TrackFault::DECLARED_SIZE,
                          .found = static_cast<std::int64_t>(payload.size()),
                          .limit = TRACK_CODE_MAX_BYTES};
    return out;
  }
  out.code = encode_track_code(payload);
  out.result = decode_track_code(out.code);
  return out;
}

std::optional<std::string> read_stdin() {
  std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (std::cin.bad()) return std::nullopt;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string locale(I18n::DEFAULT_LOCALE);
  std::string table = VC_SOURCE_DIR "/locale/i18n.csv";
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--locale" || arg == "--table") {
      if (i + 1 >= argc) return usage(std::string(arg) + " needs a value");
      (arg == "--locale" ? locale : table) = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      usage();
      return EXIT_OK;
    } else if (arg.size() > 1 && arg.starts_with("-")) {
      return usage("unknown option " + std::string(arg));
    } else {
      args.emplace_back(arg);
    }
  }
  if (args.size() != 2) return usage();
  bool known_locale = false;
  for (const std::string_view code : I18n::LOCALES) known_locale = known_locale || code == locale;
  if (!known_locale) return usage("unknown locale " + locale);

  std::string table_problem;
  I18n i18n(table, [&](const std::string& message) { table_problem = message; });
  if (!table_problem.empty() || i18n.size() == 0) {
    std::cerr << "vc-track: cannot read the string table " << table << "\n";
    return EXIT_USAGE;
  }
  i18n.set_locale(locale);

  const std::string& command = args[0];
  const std::string& operand = args[1];
  if (command == "decode") {
    const auto code = operand == "-" ? read_stdin() : std::optional<std::string>(operand);
    if (!code) return usage("cannot read the code from standard input");
    const TrackDecodeResult r = decode_track_code(*code);
    if (!r.ok) {
      std::cout << track_problem_text(r.problem, i18n) << "\n";
      return EXIT_INVALID;
    }
    std::cout << nlohmann::json::parse(r.text, nullptr, false)
                     .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
    return EXIT_OK;
  }
  if (command == "encode" || command == "check") {
    const auto file_text = read_whole_file(operand);
    if (!file_text) return usage("cannot read " + operand);
    const Encoded e = encode_file(*file_text);
    if (!e.result.ok) {
      (command == "encode" ? std::cerr : std::cout)
          << track_problem_text(e.result.problem, i18n) << "\n";
      return EXIT_INVALID;
    }
    std::cout << (command == "encode" ? e.code : std::string("ok")) << "\n";
    return EXIT_OK;
  }
  return usage("unknown command " + command);
}
