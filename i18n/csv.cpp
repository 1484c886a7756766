#include "i18n/csv.hpp"

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool is_line_break(char c) {
  return c == '\n' || c == '\r';
}

// Reads one field starting at `pos` and leaves `pos` on the comma, line break or end after it.
std::string read_field(std::string_view data, std::size_t& pos) {
  std::string out;
  const std::size_t n = data.size();
  if (pos < n && data[pos] == '"') {
    ++pos;
    while (pos < n) {
      const char c = data[pos];
      if (c != '"') {
        out.push_back(c);
        ++pos;
      } else if (pos + 1 < n && data[pos + 1] == '"') {
        out.push_back('"');
        pos += 2;
      } else {
        ++pos;  // the closing quote
        break;
      }
    }
    // An unterminated quote runs to the end of the data. Stray characters after the closing quote
    // are kept as they are: a hand-edited table should lose no text.
  }
  while (pos < n && data[pos] != ',' && !is_line_break(data[pos])) out.push_back(data[pos++]);
  return out;
}

}  // namespace

CsvReader::CsvReader(std::string_view data) noexcept : data_(data) {
  if (data_.starts_with(UTF8_BOM)) pos_ = UTF8_BOM.size();
}

bool CsvReader::next(std::vector<std::string>& fields) {
  fields.clear();
  const std::size_t n = data_.size();
  if (pos_ >= n) return false;
  if (!is_line_break(data_[pos_])) {
    for (;;) {
      fields.push_back(read_field(data_, pos_));
      if (pos_ < n && data_[pos_] == ',') {
        ++pos_;  // a comma always opens one more field, even at the end of a line
        continue;
      }
      break;
    }
  }
  // CRLF, LF or a lone CR ends the record.
  if (pos_ < n && data_[pos_] == '\r') {
    ++pos_;
    if (pos_ < n && data_[pos_] == '\n') ++pos_;
  } else if (pos_ < n && data_[pos_] == '\n') {
    ++pos_;
  }
  return true;
}

std::vector<std::vector<std::string>> read_csv(std::string_view data) {
  std::vector<std::vector<std::string>> records;
  CsvReader reader(data);
  std::vector<std::string> fields;
  while (reader.next(fields)) records.push_back(std::move(fields));
  return records;
}
