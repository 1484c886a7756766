// Reading comma-separated values (RFC 4180) one record at a time: the string table's file format.
//
// The reader is lenient rather than strict: whatever the bytes, it yields records and never fails.
// A leading UTF-8 byte order mark is skipped; records end at CRLF, LF or a lone CR; a quoted field
// may hold commas, line breaks and doubled quotes; an empty line is a record without fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CsvReader {
 public:
  // The reader keeps a view of `data`: the text must outlive it.
  explicit CsvReader(std::string_view data) noexcept;

  // Reads the next record into `fields` (emptied first). False, with `fields` empty, once the
  // data is used up.
  bool next(std::vector<std::string>& fields);

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

// Every record of `data`, in order.
std::vector<std::vector<std::string>> read_csv(std::string_view data);
