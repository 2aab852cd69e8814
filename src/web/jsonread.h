// A JSON reader (RFC 8259) for the requests of meldon-web: objects, arrays,
// strings, numbers, true, false and null, with a limit on nesting. A number
// keeps the text it was written with, so that 0.50 reaches the studies as
// the same decimal a user would type on the command line; a string is
// decoded (escapes, surrogate pairs) and must be UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace meldon::web {

struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool flag = false;
  std::string text;              // a number as written, or a string decoded
  std::string name;              // a member of an object: its name
  std::vector<JsonValue> items;  // of an array, or the members of an object, in the order written
};

// Containers nested within one another, at most.
inline constexpr int kMaxJsonDepth = 16;

// Reads one JSON document (blanks around it allowed). On failure returns
// false with why set ("at byte 12: ...").
bool readJson(std::string_view text, JsonValue& out, std::string& why);

// "a string", "a number", ... for messages.
const char* kindName(JsonValue::Kind k);

}  // namespace meldon::web
