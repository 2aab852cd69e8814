// libFuzzer target: drives the whole dialogue from arbitrary bytes. It runs
// in a temporary directory of its own, so corpus paths must be absolute.
//
// Input layout: the first byte chooses whether a FEED.DAT exists. When it is
// odd, the bytes up to the first record separator (0x1E) are the content of
// FEED.DAT and the rest is standard input; when it is even, there is no
// FEED.DAT and everything after it is standard input.
//
// Every run must end by itself: the dialogue stops at the end of its input,
// the calculations have iteration caps, and the screen output is bounded.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "app/mainprog.h"

namespace {

// Counts the characters written and discards them; a run that writes more
// than the bound has lost its way (a loop that prints without reading).
class CountingBuf : public std::streambuf {
 public:
  std::size_t count = 0;

 protected:
  int_type overflow(int_type ch) override {
    ++count;
    return ch;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count += static_cast<std::size_t>(n);
    return n;
  }
};

constexpr std::size_t kMaxScreenBytes = std::size_t{64} << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/meldon-fuzz-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::remove("FEED.DAT");
  if (data[0] & 1u) {
    const std::size_t sep = bytes.find('\x1e');
    const std::string_view feed = bytes.substr(0, sep);
    std::ofstream(std::string("FEED.DAT"), std::ios::binary)
        .write(feed.data(), static_cast<std::streamsize>(feed.size()));
    bytes = sep == std::string_view::npos ? std::string_view() : bytes.substr(sep + 1);
  }

  static meldon::State fresh;
  static meldon::State st;
  st = fresh;
  CountingBuf screen;
  std::ostream out(&screen);
  std::ostringstream err;
  std::istringstream in{std::string(bytes)};
  st.scr.os = &out;
  meldon::Console con{&in, &st.scr, &err, 0};
  const int status = meldon::mainprog(st, con);
  if (status != 0 && status != 1) std::abort();
  if (screen.count > kMaxScreenBytes) std::abort();
  return 0;
}
