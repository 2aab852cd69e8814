#include "web/jsonread.h"

#include <cstdint>

namespace meldon::web {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view t) : t_(t) {}

  bool document(JsonValue& v, std::string& why) {
    blanks();
    if (!value(v, 0)) return fail(why);
    blanks();
    if (i_ != t_.size()) {
      why_ = "more after the end of the document";
      return fail(why);
    }
    return true;
  }

 private:
  bool fail(std::string& why) const {
    why = "at byte " + std::to_string(i_ + 1) + ": " + why_;
    return false;
  }
  bool error(const char* w) {
    why_ = w;
    return false;
  }
  void blanks() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }
  bool literal(std::string_view word) {
    if (t_.substr(i_, word.size()) != word) return error("not a JSON value");
    i_ += word.size();
    return true;
  }

  bool value(JsonValue& v, int depth) {
    if (i_ >= t_.size()) return error("the document ends where a value should stand");
    const char c = t_[i_];
    if (c == '{' || c == '[') {
      if (depth >= kMaxJsonDepth) return error("nested too deeply");
      return c == '{' ? object(v, depth + 1) : array(v, depth + 1);
    }
    if (c == '"') {
      v.kind = JsonValue::Kind::string;
      return string(v.text);
    }
    if (c == 't' || c == 'f') {
      v.kind = JsonValue::Kind::boolean;
      v.flag = c == 't';
      return literal(c == 't' ? "true" : "false");
    }
    if (c == 'n') {
      v.kind = JsonValue::Kind::null;
      return literal("null");
    }
    v.kind = JsonValue::Kind::number;
    return number(v.text);
  }

  bool object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::object;
    ++i_;
    blanks();
    if (i_ < t_.size() && t_[i_] == '}') {
      ++i_;
      return true;
    }
    for (;;) {
      blanks();
      if (i_ >= t_.size() || t_[i_] != '"') return error("a member's name should stand here, in quotes");
      JsonValue member;
      if (!string(member.name)) return false;
      blanks();
      if (i_ >= t_.size() || t_[i_] != ':') return error("':' should follow a member's name");
      ++i_;
      blanks();
      if (!value(member, depth)) return false;
      v.items.push_back(std::move(member));
      blanks();
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == '}') {
        ++i_;
        return true;
      }
      return error("',' or '}' should follow a member");
    }
  }

  bool array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::array;
    ++i_;
    blanks();
    if (i_ < t_.size() && t_[i_] == ']') {
      ++i_;
      return true;
    }
    for (;;) {
      blanks();
      JsonValue item;
      if (!value(item, depth)) return false;
      v.items.push_back(std::move(item));
      blanks();
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == ']') {
        ++i_;
        return true;
      }
      return error("',' or ']' should follow an item");
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number(std::string& out) {
    const std::size_t start = i_;
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    if (i_ >= t_.size() || !digit(t_[i_])) return error("not a JSON value");
    if (t_[i_] == '0') {
      ++i_;
    } else {
      while (i_ < t_.size() && digit(t_[i_])) ++i_;
    }
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (i_ >= t_.size() || !digit(t_[i_])) return error("a digit should follow the decimal point");
      while (i_ < t_.size() && digit(t_[i_])) ++i_;
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (i_ >= t_.size() || !digit(t_[i_])) return error("a digit should follow the exponent's e");
      while (i_ < t_.size() && digit(t_[i_])) ++i_;
    }
    out.assign(t_.substr(start, i_ - start));
    return true;
  }

  static void utf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool hex4(std::uint32_t& v) {
    if (t_.size() - i_ < 4) return error("four hexadecimal digits should follow \\u");
    v = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = t_[i_++];
      v <<= 4;
      if (c >= '0' && c <= '9') {
        v |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        v |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        v |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return error("four hexadecimal digits should follow \\u");
      }
    }
    return true;
  }

  // One UTF-8 sequence starting at i_ (its first byte 0x80 or above),
  // copied to out: the shortest form of a scalar value only.
  bool utf8Sequence(std::string& out) {
    const auto b = static_cast<unsigned char>(t_[i_]);
    int n = 0;
    std::uint32_t cp = 0, min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      n = 1, cp = b & 0x1Fu, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2, cp = b & 0x0Fu, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3, cp = b & 0x07u, min = 0x10000;
    } else {
      return error("the text is not UTF-8");
    }
    if (t_.size() - i_ <= static_cast<std::size_t>(n)) return error("the text is not UTF-8");
    for (int k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(t_[i_ + static_cast<std::size_t>(k)]);
      if ((c & 0xC0u) != 0x80u) return error("the text is not UTF-8");
      cp = (cp << 6) | (c & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return error("the text is not UTF-8");
    out.append(t_.substr(i_, static_cast<std::size_t>(n) + 1));
    i_ += static_cast<std::size_t>(n) + 1;
    return true;
  }

  bool string(std::string& out) {
    ++i_;  // the opening quote
    for (;;) {
      if (i_ >= t_.size()) return error("a string is not closed");
      const char c = t_[i_];
      if (c == '"') {
        ++i_;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return error("a control character stands in a string");
      if (static_cast<unsigned char>(c) >= 0x80) {
        if (!utf8Sequence(out)) return false;
        continue;
      }
      ++i_;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= t_.size()) return error("a string is not closed");
      const char e = t_[i_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return error("a lone low surrogate in a string");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (t_.substr(i_, 2) != "\\u") return error("a high surrogate without its low one");
            i_ += 2;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return error("a high surrogate without its low one");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          utf8(cp, out);
          break;
        }
        default:
          --i_;  // at the escaped character
          return error("an unknown escape in a string");
      }
    }
  }

  std::string_view t_;
  std::size_t i_ = 0;
  const char* why_ = "";
};

}  // namespace

bool readJson(std::string_view text, JsonValue& out, std::string& why) {
  out = JsonValue{};
  return Reader(text).document(out, why);
}

const char* kindName(JsonValue::Kind k) {
  switch (k) {
    case JsonValue::Kind::null:
      return "null";
    case JsonValue::Kind::boolean:
      return "true or false";
    case JsonValue::Kind::number:
      return "a number";
    case JsonValue::Kind::string:
      return "a string";
    case JsonValue::Kind::array:
      return "a list";
    case JsonValue::Kind::object:
      return "an object";
  }
  return "";
}

}  // namespace meldon::web
