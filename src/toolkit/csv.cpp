#include "toolkit/csv.h"

#include "toolkit/utf8.h"

namespace meldon {

bool splitCsv(std::string_view record, std::vector<std::string>& fields) {
  fields.clear();
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  std::size_t i = 0;
  const std::size_t n = record.size();
  while (true) {
    std::string field;
    if (i < n && record[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        if (record[i] == '"') {
          if (i + 1 < n && record[i + 1] == '"') {
            field += '"';
            i += 2;
          } else {
            ++i;
            closed = true;
            break;
          }
        } else {
          field += record[i++];
        }
      }
      if (!closed) return false;
      if (i < n && record[i] != ',') return false;
    } else {
      while (i < n && record[i] != ',') field += record[i++];
    }
    fields.push_back(std::move(field));
    if (i >= n) return true;
    ++i;  // the comma
  }
}

std::string csvField(std::string_view raw) {
  const std::string text = validUtf8(raw);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string csvRow(const std::vector<std::string>& fields) {
  std::string s;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) s += ',';
    s += csvField(fields[i]);
  }
  return s + "\n";
}

}  // namespace meldon
