// libFuzzer target: meldon-web's replies to arbitrary requests (method,
// path and query, headers, body), in process, and what a client relies on:
//   - no crash (AddressSanitizer, UndefinedBehaviorSanitizer), no hang: a
//     study is stopped at the server's time limit, kept short here;
//   - a status the server gives (200, 400, 403, 404, 405, 413, 415, 421,
//     500, 503), and the headers of every reply (nosniff, the content
//     security policy);
//   - an API error is a JSON object with its message, and no reply but the
//     page itself carries a '<' of the request's;
//   - the same request asked twice gets the same reply (no state kept).
//
// Input layout: the first byte's bits 0-1 choose the method (GET, POST,
// PUT, HEAD), bit 2 adds the server's own Host header, bit 3 a Content-Type
// of application/json. The rest: the target (path and query) up to the
// first line end, then header lines "name: value" up to an empty line, then
// the body.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "web/jsonread.h"
#include "web/server.h"

namespace {

using namespace meldon::web;

void check(bool ok, const char* what, const HttpReply& r) {
  if (ok) return;
  std::cerr << "web_fuzz: " << what << " (status " << r.status << ")\n" << r.body.substr(0, 2000) << "\n";
  std::abort();
}

std::string headerOf(const HttpReply& r, const std::string& name) {
  for (const auto& [k, v] : r.headers) {
    if (k == name) return v;
  }
  return "";
}

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

HttpRequest requestOf(const std::uint8_t* data, std::size_t size) {
  HttpRequest req;
  if (size == 0) return req;
  const std::uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  static const char* const kMethods[] = {"GET", "POST", "PUT", "HEAD"};
  req.method = kMethods[flags & 3];
  std::size_t at = rest.find('\n');
  const std::string_view target = rest.substr(0, at);
  const std::size_t q = target.find('?');
  req.path = std::string(target.substr(0, q));
  if (q != std::string_view::npos) {
    std::string_view query = target.substr(q + 1);
    while (!query.empty()) {
      const std::size_t amp = query.find('&');
      const std::string_view pair = query.substr(0, amp);
      const std::size_t eq = pair.find('=');
      req.params.emplace(std::string(pair.substr(0, eq)),
                         eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1)));
      query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
  }
  if ((flags & 4) != 0) req.headers.emplace("host", "127.0.0.1:8080");
  if ((flags & 8) != 0) req.headers.emplace("content-type", "application/json");
  while (at != std::string_view::npos) {
    const std::size_t next = rest.find('\n', at + 1);
    const std::string_view line = rest.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    at = next;
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    req.headers.emplace(lower(std::string(line.substr(0, colon))), std::string(value));
  }
  if (at != std::string_view::npos) req.body = std::string(rest.substr(at + 1));
  return req;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Config cfg = [] {
    Config c;
    c.timeLimit = std::chrono::milliseconds(200);
    return c;
  }();
  static const std::vector<std::string> hosts = allowedHosts(cfg);
  static Workers workers(1, 1);

  const HttpRequest req = requestOf(data, size);
  const HttpReply r = answer(req, cfg, hosts, workers);
  const int known[] = {200, 400, 403, 404, 405, 413, 415, 421, 500, 503};
  bool ok = false;
  for (const int k : known) ok = ok || r.status == k;
  check(ok, "a status the server does not give", r);
  check(r.status != 500, "the server failed", r);
  check(headerOf(r, "X-Content-Type-Options") == "nosniff", "no nosniff", r);
  check(!headerOf(r, "Content-Security-Policy").empty(), "no content security policy", r);
  check(!r.contentType.empty(), "no content type", r);

  const bool api = req.path.rfind("/api/", 0) == 0;
  if (r.contentType.rfind("application/json", 0) == 0 && r.status != 200) {
    JsonValue doc;
    std::string why;
    check(readJson(r.body, doc, why), "an API error that is no JSON", r);
    check(doc.kind == JsonValue::Kind::object && !doc.items.empty() && doc.items[0].name == "error",
          "an API error without its message", r);
  }
  // The page of a missing path echoes it as text (a path of printable
  // ASCII: other bytes are replaced as well).
  const bool printable =
      std::all_of(req.path.begin(), req.path.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
  if (r.status == 404 && printable && r.contentType.rfind("text/html", 0) == 0) {
    std::string escaped;
    for (const char c : req.path) {
      escaped += c == '&'   ? "&amp;"
                 : c == '<' ? "&lt;"
                 : c == '>' ? "&gt;"
                 : c == '"' ? "&quot;"
                            : std::string(1, c);
    }
    check(r.body.find("Nothing is served at " + escaped + ".</p>") != std::string::npos,
          "a path echoed unescaped", r);
  }
  if (r.status != 200 && r.contentType.rfind("application/json", 0) == 0) {
    check(r.body.find('<') == std::string::npos, "a '<' in an API error", r);
  }
  if (api && r.status == 200) {
    const auto f = req.params.find("format");
    const std::string format = f == req.params.end() ? "json" : f->second;
    const std::string want = format == "csv"   ? "text/csv"
                             : format == "svg" ? "image/svg+xml"
                                               : "application/json";
    check(r.contentType.rfind(want, 0) == 0, "a document of another format", r);
  }
  // No state: the same request, the same reply (a study that met the time
  // limit or a busy pool may fare otherwise the second time).
  if (r.status != 503) {
    const HttpReply again = answer(req, cfg, hosts, workers);
    if (again.status != 503) {
      check(again.status == r.status && again.body == r.body, "a second reply unlike the first", again);
    }
  }
  return 0;
}
