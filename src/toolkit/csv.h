// Comma-separated values, as spreadsheets write and read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace meldon {

// Splits one record into fields. A field in double quotes may hold commas;
// a doubled quote inside it stands for one quote. A carriage return ending
// the record is dropped. False on an unterminated quote or text after a
// closing quote.
bool splitCsv(std::string_view record, std::vector<std::string>& fields);
// One field as written, as UTF-8 (validUtf8): in double quotes (inner
// quotes doubled) when it holds a comma, a quote or a line break, else as
// it is.
std::string csvField(std::string_view text);
// The fields joined by commas, with a line end.
std::string csvRow(const std::vector<std::string>& fields);

}  // namespace meldon
