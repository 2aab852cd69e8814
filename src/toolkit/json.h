// A JSON document (RFC 8259) written piece by piece: objects, arrays,
// strings, numbers, true, false and null. Strings are escaped: quotes,
// backslashes and control characters, and bytes that are not UTF-8 become
// U+FFFD, so that any text a user gave yields a valid document. A float is
// written as the shortest decimal that reads back as it; an infinite or NaN
// value, which JSON cannot hold, as null.
//
// Layout: the members of a container stand one a line, indented two blanks
// per level; a container begun as flat keeps its members on one line (a row
// of a table), so that a document of many rows stays readable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace meldon {

class JsonWriter {
 public:
  JsonWriter& beginObject(bool flat = false);
  JsonWriter& endObject();
  JsonWriter& beginArray(bool flat = false);
  JsonWriter& endArray();
  // The name of the next member of the current object.
  JsonWriter& key(std::string_view name);
  JsonWriter& string(std::string_view text);
  JsonWriter& number(float v);
  JsonWriter& number(int v);
  JsonWriter& boolean(bool v);
  JsonWriter& null();
  // The document, with a line end after it.
  std::string text() const;

 private:
  struct Level {
    bool flat;
    int members;
  };
  void open(char bracket, bool flat);
  void close(char bracket);
  void beforeValue();
  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// text as the body of a JSON string, without the quotes around it.
std::string jsonEscape(std::string_view text);

}  // namespace meldon
