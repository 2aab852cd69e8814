#include "problem/composition.h"

#include "problem/text.h"

namespace meldon {

namespace {

// A line to read: not blank, not a # comment.
bool dataLine(std::string_view line) {
  const std::string_view body = trim(line);
  return !body.empty() && body.front() != '#';
}

// A field without the blanks and the double quotes around it ("" inside a
// quoted field stands for one quote).
std::string field(std::string_view f) {
  f = trim(f);
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"') {
    std::string out;
    const std::string_view inner = f.substr(1, f.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
      out += inner[i];
      if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    }
    return std::string(trim(out));
  }
  return std::string(f);
}

}  // namespace

bool isCompositionList(std::string_view text) {
  for (std::string_view line : split(text, '\n')) {
    if (dataLine(line)) return line.find(',') != std::string_view::npos;
  }
  return false;
}

Refusal parseCompositionText(std::string_view text, std::vector<TypedAmount>& items, bool& percentDeclared) {
  items.clear();
  percentDeclared = false;
  bool first = true;
  int n = 0;
  for (std::string_view line : split(text, '\n')) {
    ++n;
    if (!dataLine(line)) continue;
    const std::string where = "line " + std::to_string(n) + ": ";
    const std::vector<std::string_view> f = split(line, ',');
    if (f.size() != 2) {
      return {where + "expected two fields, a component and its amount (got " + std::to_string(f.size()) +
              ")"};
    }
    const std::string name = field(f[0]);
    const std::string amount = field(f[1]);
    std::string_view number = amount;
    if (!number.empty() && number.back() == '%') number.remove_suffix(1);
    float v = 0.0f;
    if (first && readReal(number, v) == NumberRead::notNumber && componentCode(name) == 0) {
      // A header: "component,mole fraction", "name,mol%".
      first = false;
      const std::string h = lower(amount);
      percentDeclared = h.find('%') != std::string::npos || h.find("percent") != std::string::npos;
      continue;
    }
    first = false;
    TypedAmount a;
    if (Refusal r = readAmount(name, amount, a)) return {where + r.why};
    items.push_back(std::move(a));
  }
  if (items.empty()) return {"holds no component (one 'name,amount' line per component)"};
  return {};
}

}  // namespace meldon
