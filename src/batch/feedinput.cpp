#include "batch/feedinput.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "batch/text.h"
#include "data/tables.h"

namespace meldon::batch {

namespace {

// A name with letter case, blanks, hyphens and underscores taken out.
std::string squeeze(std::string_view s) {
  std::string out;
  for (const char c : lower(s)) {
    if (c != ' ' && c != '-' && c != '_' && c != '\t') out.push_back(c);
  }
  return out;
}

struct Alias {
  const char* key;  // squeezed spelling
  int code;
};

// Further spellings besides the component table's own names: the names of
// the selection screen, common alternatives and the molecular formulas of
// the light gases.
constexpr Alias kAliases[] = {
    {"isobutane", 4},
    {"ibutane", 4},
    {"hydrogensulfide", 6},
    {"hydrogensulphide", 6},
    {"ipentane", 10},
    {"isopentane", 10},
    {"hexane", 11},
    {"nheptane", 12},
    {"noctane", 13},
    {"nnonane", 14},
    {"ndecane", 15},
    {"ch4", 1},
    {"c2h6", 2},
    {"c3h8", 3},
    {"h2s", 6},
    {"n2", 7},
    {"co2", 8},
};

constexpr int kFeedLines = 16;           // records read from a feed file
constexpr int kFracDecimals = 7;         // implied decimals of a fraction without a point
constexpr float kSumTolerance = 0.001f;  // accepted deviation of the sum from 1

// Reads a fixed-column integer field: blanks ignored, all blank is 0.
bool fieldInt(std::string_view f, int& value) {
  std::string digits;
  for (const char c : f) {
    if (c != ' ') digits.push_back(c);
  }
  if (digits.empty()) {
    value = 0;
    return true;
  }
  std::size_t i = 0;
  bool neg = false;
  if (digits[0] == '+' || digits[0] == '-') {
    neg = digits[0] == '-';
    i = 1;
  }
  if (i == digits.size()) return false;
  int v = 0;
  for (; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return false;
    v = v * 10 + (digits[i] - '0');
  }
  value = neg ? -v : v;
  return true;
}

// Reads a fixed-point field: blanks ignored, all blank is 0; without a
// decimal point the last kFracDecimals digits of the mantissa are decimals.
bool fieldFraction(std::string_view f, float& value) {
  std::string s;
  for (const char c : f) {
    if (c != ' ') s.push_back(c);
  }
  if (s.empty()) {
    value = 0.0f;
    return true;
  }
  if (s.find('.') == std::string::npos) {
    std::size_t expAt = s.find_first_of("eEdD");
    std::string mant = s.substr(0, expAt);
    const std::string expo = expAt == std::string::npos ? "" : "e" + s.substr(expAt + 1);
    std::string sign;
    if (!mant.empty() && (mant[0] == '+' || mant[0] == '-')) {
      sign = mant.substr(0, 1);
      mant.erase(0, 1);
    }
    if (mant.empty()) return false;
    while (static_cast<int>(mant.size()) <= kFracDecimals) mant.insert(0, "0");
    mant.insert(mant.size() - kFracDecimals, ".");
    s = sign + mant + expo;
  } else {
    const std::size_t expAt = s.find_first_of("dD");
    if (expAt != std::string::npos) s[expAt] = 'e';
  }
  return parseReal(s, value);
}

}  // namespace

int componentCode(std::string_view name) {
  const std::string key = squeeze(trim(name));
  if (key.empty()) return 0;
  int code = 0;
  if (key.find_first_not_of("0123456789") == std::string::npos) {
    if (key.size() > 2) return 0;
    code = std::stoi(key);
    return code >= 1 && code <= kNumSubstances ? code : 0;
  }
  for (int c = 1; c <= kNumSubstances; ++c) {
    if (squeeze(kSubstances[c - 1].name) == key) return c;
  }
  for (const Alias& a : kAliases) {
    if (key == a.key) return a.code;
  }
  return 0;
}

std::string_view componentName(int code) {
  if (code < 1 || code > kNumSubstances) return "?";
  return kSubstances[code - 1].name;
}

std::string parseFeedList(std::string_view text, FeedInput& feed) {
  feed = FeedInput{};
  if (trim(text).empty()) return "no components given";
  for (std::string_view item : split(text, ',')) {
    item = trim(item);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      return "'" + std::string(item) + "' is not of the form name=fraction";
    }
    const std::string_view name = trim(item.substr(0, eq));
    const std::string_view frac = trim(item.substr(eq + 1));
    const int code = componentCode(name);
    if (code == 0) return "unknown component '" + std::string(name) + "'";
    float z = 0.0f;
    if (!parseReal(frac, z))
      return "'" + std::string(frac) + "' is not a mole fraction (component " + std::string(name) + ")";
    if (z < 0.0f || z > 1.0f)
      return "the mole fraction of " + std::string(name) + " must lie between 0 and 1";
    for (int i = 1; i <= feed.ncomp; ++i) {
      if (feed.icode(i) == code) return std::string(componentName(code)) + " is listed twice";
    }
    if (z == 0.0f) continue;  // a component with no amount is no component
    if (feed.ncomp == kMaxComp) return "more than 20 components";
    ++feed.ncomp;
    feed.icode(feed.ncomp) = code;
    feed.zfeed(feed.ncomp) = z;
  }
  if (feed.ncomp == 0) return "every mole fraction is 0";
  return {};
}

std::string readFeedFile(const std::string& path, FeedInput& feed) {
  feed = FeedInput{};
  std::ifstream in(path);
  if (!in) return "cannot open " + path;
  std::string rec;
  for (int n = 1; n <= kFeedLines; ++n) {
    if (!std::getline(in, rec)) {
      return path + " has " + std::to_string(n - 1) + " lines; " + std::to_string(kFeedLines) + " are needed";
    }
    if (!rec.empty() && rec.back() == '\r') rec.pop_back();
    rec.resize(std::max<std::size_t>(rec.size(), 48), ' ');
    int code = 0;
    float z = 0.0f;
    const std::string where = path + " line " + std::to_string(n);
    if (!fieldInt(std::string_view(rec).substr(0, 2), code))
      return where + ": the code in columns 1-2 is not a number";
    if (!fieldFraction(std::string_view(rec).substr(39, 9), z)) {
      return where + ": the mole fraction in columns 40-48 is not a number";
    }
    if (z == 0.0f) continue;
    if (code < 1 || code > kNumSubstances)
      return where + ": substance code " + std::to_string(code) + " is not 1 to 16";
    if (z < 0.0f || z > 1.0f) return where + ": the mole fraction must lie between 0 and 1";
    for (int i = 1; i <= feed.ncomp; ++i) {
      if (feed.icode(i) == code)
        return where + ": substance code " + std::to_string(code) + " is listed twice";
    }
    ++feed.ncomp;
    feed.icode(feed.ncomp) = code;
    feed.zfeed(feed.ncomp) = z;
  }
  if (feed.ncomp == 0) return path + ": every mole fraction is 0";
  return {};
}

std::string normaliseFeed(FeedInput& feed) {
  float s = 0.0f;
  for (int i = 1; i <= feed.ncomp; ++i) s += feed.zfeed(i);
  feed.sum = s;
  feed.normalised = false;
  if (!(s > 0.0f)) return "the mole fractions sum to 0";
  if (std::fabs(s - 1.0f) < kSumTolerance) return {};
  for (int i = 1; i <= feed.ncomp; ++i) feed.zfeed(i) = feed.zfeed(i) / s;
  feed.normalised = true;
  return {};
}

void orderFormersFirst(FeedInput& feed) {
  // Rank 0: guests of structures I and II; 1: guests of the large cage of
  // structure H alone (isopentane); 2: substances that enter no cage.
  const auto rank = [](int code) {
    const GuestRow& g = kGuests[code - 1];
    return !g.former ? 2 : (g.countsnsh ? 1 : 0);
  };
  FeedInput out = feed;
  int k = 0;
  for (int r = 0; r <= 2; ++r) {
    for (int i = 1; i <= feed.ncomp; ++i) {
      if (rank(feed.icode(i)) != r) continue;
      ++k;
      out.icode(k) = feed.icode(i);
      out.zfeed(k) = feed.zfeed(i);
    }
  }
  feed = out;
}

}  // namespace meldon::batch
