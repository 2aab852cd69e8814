// A locale whose decimal separator is a comma, as a caller of the library
// may set one: compiled for the test with localedef into a folder of its
// own and found through LOCPATH, so that the machine needs no generated
// locales. The `locales` package (installed by scripts/deps.sh) provides
// the UTF-8 character map localedef reads.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <stdexcept>
#include <string>

namespace meldon::test {

// The name of the comma-decimal locale ("de_DE.UTF-8"), compiled into
// folder; "" when this machine cannot compile one.
inline std::string commaLocale(const std::filesystem::path& folder) {
  static const std::string kName = "de_DE.UTF-8";
  std::filesystem::create_directories(folder);
  {
    // The POSIX locale but for its numbers: a decimal comma and a point
    // between thousands, as in Germany.
    std::ofstream source(folder / "comma");
    for (const char* category : {"LC_CTYPE", "LC_COLLATE", "LC_TIME", "LC_MONETARY", "LC_MESSAGES"}) {
      source << category << "\ncopy \"POSIX\"\nEND " << category << "\n";
    }
    source
        << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
  }
  // localedef ends with status 1 for the categories it leaves as in the C
  // locale; whether the locale can be set is what counts.
  const std::string command = "localedef -c -i '" + (folder / "comma").string() + "' -f UTF-8 '" +
                              (folder / kName).string() + "' >/dev/null 2>&1";
  static_cast<void>(std::system(command.c_str()));
  setenv("LOCPATH", folder.c_str(), 1);
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, kName.c_str()) == nullptr) return "";
  std::setlocale(LC_ALL, before.c_str());
  return kName;
}

// Numbers with a decimal comma and a point between thousands, for the
// C++ streams.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// The comma-decimal locale as the C locale, and a decimal comma in the
// global C++ locale, for the life of the object; the classic ones after.
// (The C++ locale is the classic one with CommaPunct rather than
// std::locale(name): libstdc++ leaks a little C library memory building a
// named locale found through LOCPATH, which LeakSanitizer reports.)
class CommaLocaleScope {
 public:
  explicit CommaLocaleScope(const std::string& name) {
    if (std::setlocale(LC_ALL, name.c_str()) == nullptr ||
        std::localeconv()->decimal_point != std::string(",")) {
      throw std::runtime_error(name + " has no decimal comma");
    }
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  }
  ~CommaLocaleScope() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
  CommaLocaleScope(const CommaLocaleScope&) = delete;
  CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;
};

// A suite of tests under the comma-decimal locale: compiled once for the
// suite in the test framework's temporary folder; each test is skipped on a
// machine that cannot compile it. comma() is its name.
class CommaLocaleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    name_ = commaLocale(std::filesystem::path(::testing::TempDir()) / (std::string(suite) + "_locale"));
  }
  void SetUp() override {
    if (name_.empty()) GTEST_SKIP() << "localedef cannot compile a locale on this machine";
  }
  static const std::string& comma() { return name_; }

 private:
  static inline std::string name_;
};

}  // namespace meldon::test
