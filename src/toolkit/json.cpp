#include "toolkit/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "toolkit/utf8.h"

namespace meldon {

std::string jsonEscape(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
          break;
        }
        const std::size_t n = utf8Length(text, i);
        if (n == 0) {
          out += "\\ufffd";
          ++i;
          continue;
        }
        out.append(text.substr(i, n));
        i += n;
        continue;
    }
    ++i;
  }
  return out;
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& l = levels_.back();
  if (l.members > 0) out_ += ',';
  if (l.flat) {
    if (l.members > 0) out_ += ' ';
  } else {
    out_ += '\n';
    out_.append(2 * levels_.size(), ' ');
  }
  ++l.members;
}

void JsonWriter::open(char bracket, bool flat) {
  beforeValue();
  out_ += bracket;
  // A container inside a flat one is flat as well.
  levels_.push_back({flat || (!levels_.empty() && levels_.back().flat), 0});
}

void JsonWriter::close(char bracket) {
  const Level l = levels_.back();
  levels_.pop_back();
  if (!l.flat && l.members > 0) {
    out_ += '\n';
    out_.append(2 * levels_.size(), ' ');
  }
  out_ += bracket;
}

JsonWriter& JsonWriter::beginObject(bool flat) {
  open('{', flat);
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  close('}');
  return *this;
}

JsonWriter& JsonWriter::beginArray(bool flat) {
  open('[', flat);
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  close(']');
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ += '"' + jsonEscape(name) + "\": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
  beforeValue();
  out_ += '"' + jsonEscape(text) + '"';
  return *this;
}

JsonWriter& JsonWriter::number(float v) {
  if (!std::isfinite(v)) return null();
  beforeValue();
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
  return *this;
}

JsonWriter& JsonWriter::number(int v) {
  beforeValue();
  out_ += std::to_string(v);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
  beforeValue();
  out_ += v ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

std::string JsonWriter::text() const {
  return out_ + "\n";
}

}  // namespace meldon
