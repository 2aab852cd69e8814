/*
 * Turns one parsed HTTP request into a reply. answer stamps fixed headers on what route decides,
 * and route checks Host, Origin and body size before it dispatches to the /api index, a study
 * endpoint, an embedded asset or a 404 page. For a study endpoint, the JSON body is converted
 * member by member into a StudyRequest, which runs on the Workers pool while the request's thread
 * waits on the job's promise. The job's end and outcome then choose the status. Workers bounds
 * running plus waiting jobs by one capacity, and the request's thread is refused at once when it
 * is full.
 */
#include "web/server.h"

#include <algorithm>
#include <exception>
#include <future>
#include <memory>
#include <new>

#include "data/tables.h"
#include "problem/feed.h"
#include "problem/inhibitor.h"
#include "problem/text.h"
#include "problem/units.h"
#include "problem/version.h"
#include "toolkit/json.h"
#include "toolkit/svg.h"
#include "web/assets.h"
#include "web/jsonread.h"
#include "web/studies.h"

namespace meldon::web {

namespace {

using Clock = std::chrono::steady_clock;

// What ends a study past its time limit, thrown from its checkpoint.
struct TimeLimit {};

// ASCII only: bytes outside A–Z, UTF-8 included, pass unchanged. Host and Origin are lowered with
// it before being compared with allowedHosts, whose entries are lowered the same way.
std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Header names are stored in lower case, so callers pass lower-case names. When a header is
// repeated, multimap::find may return any one of its values.
const std::string* header(const HttpRequest& req, const std::string& name) {
  const auto it = req.headers.find(name);
  return it == req.headers.end() ? nullptr : &it->second;
}

// A JSON string, with < > & written as escapes too, so that no reader that
// sniffs for markup finds any in a user's text.
std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : jsonEscape(text)) {
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

HttpReply reply(int status, std::string contentType, std::string body) {
  HttpReply r;
  r.status = status;
  r.contentType = std::move(contentType);
  r.body = std::move(body);
  return r;
}

// An API error: {"error": message, "member": the request member it concerns}.
HttpReply apiError(int status, const std::string& message, const std::string& member = "") {
  // The member key is left out when member is empty.
  std::string body = "{\n  \"error\": " + jsonString(message);
  if (!member.empty()) body += ",\n  \"member\": " + jsonString(member);
  return reply(status, "application/json; charset=utf-8", body + "\n}\n");
}

HttpReply pageError(int status, const std::string& message) {
  return reply(
      status, "text/html; charset=utf-8",
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>meldon-web</title></head>"
      "<body><p>" +
          svgEscape(message) + "</p><p><a href=\"/\">The page</a></p></body></html>\n");
}

// A member of the request as its study takes it: a number as written, a
// string, for a family a list of them joined by commas, for a file its
// contents or {"name": ..., "text": ...}.
bool givenOf(const JsonValue& v, MemberKind kind, const std::string& name, Given& g, std::string& why) {
  using K = JsonValue::Kind;
  // Numbers and strings both carry their text, so either is passed on as written: 0.50 stays
  // "0.50", not 0.5.
  const auto scalar = [](const JsonValue& x) { return x.kind == K::number || x.kind == K::string; };
  // A bare string is the file's contents, with fileName left empty. In an object, every member
  // must be "name" or "text" with a string value, and a repeated key keeps its last value.
  if (kind == MemberKind::file) {
    if (v.kind == K::string) {
      g.text = v.text;
      return true;
    }
    if (v.kind == K::object) {
      bool hasText = false;
      for (const JsonValue& m : v.items) {
        const std::string& key = m.name;
        if ((key != "name" && key != "text") || m.kind != K::string) {
          why = "'" + name + "' must be a file's text, or {\"name\": ..., \"text\": ...} with two strings";
          return false;
        }
        (key == "name" ? g.fileName : g.text) = m.text;
        hasText = hasText || key == "text";
      }
      // An object without "text", including {} or one with only "name", falls through to the
      // refusal below.
      if (hasText) return true;
    }
    why = "'" + name + "' must be a file's text, or {\"name\": ..., \"text\": ...} with two strings";
    return false;
  }
  // For a value or a list member, a single number or string is taken as is; a list may be one
  // item.
  if (scalar(v)) {
    g.text = v.text;
    return true;
  }
  // Items are joined with commas: [1, "2.5"] gives "1,2.5". An empty array succeeds with empty
  // text.
  if (kind == MemberKind::list && v.kind == K::array) {
    for (std::size_t i = 0; i < v.items.size(); ++i) {
      if (!scalar(v.items[i])) {
        why = "'" + name + "' must list numbers or strings (item " + std::to_string(i + 1) + " is " +
              kindName(v.items[i].kind) + ")";
        return false;
      }
      g.text += (i == 0 ? "" : ",") + v.items[i].text;
    }
    return true;
  }
  why = "'" + name + "' must be a number or a string" +
        (kind == MemberKind::list ? " or a list of them" : "") + " (got " + kindName(v.kind) + ")";
  return false;
}

// The study request of a body; false with the error's reply.
bool studyRequest(Study s, const std::string& body, StudyRequest& req, HttpReply& error) {
  JsonValue doc;
  std::string why;
  if (!readJson(body, doc, why)) {
    error = apiError(400, "the request is not JSON: " + why);
    return false;
  }
  if (doc.kind != JsonValue::Kind::object) {
    error = apiError(400, std::string("the request must be a JSON object (got ") + kindName(doc.kind) + ")");
    return false;
  }
  req.study = s;
  const std::vector<Member> members = studyMembers(s);
  for (const JsonValue& v : doc.items) {
    const std::string& name = v.name;
    // A null member is skipped before being recorded, so {"a": null, "a": 1} is accepted, while
    // {"a": 1, "a": null} is refused here.
    if (req.members.count(name) > 0) {
      error = apiError(400, "'" + name + "' is given twice", name);
      return false;
    }
    if (v.kind == JsonValue::Kind::null) continue;  // as if left out
    const auto m =
        std::find_if(members.begin(), members.end(), [&](const Member& k) { return k.name == name; });
    Given g;
    // A member the study does not know is refused by runStudy, in its words.
    if (m != members.end() && !givenOf(v, m->kind, name, g, why)) {
      error = apiError(400, why, name);
      return false;
    }
    req.members[name] = std::move(g);
  }
  return true;
}

// The text of a bundle: everything the page shows of a run.
std::string bundle(const StudyDocuments& d) {
  // Each document is embedded as one JSON string, not as parsed JSON, so the json member must be
  // read twice by a client.
  std::string s = "{\n  \"exit_status\": " + std::to_string(d.exitStatus) + ",\n  \"notes\": [";
  for (std::size_t i = 0; i < d.notes.size(); ++i) s += (i == 0 ? "" : ", ") + jsonString(d.notes[i]);
  s += "],\n  \"json\": " + jsonString(d.json) + ",\n  \"csv\": " + jsonString(d.csv) +
       ",\n  \"svg\": " + jsonString(d.svg) + "\n}\n";
  return s;
}

// What /api answers to GET: the studies and their members.
std::string apiIndex() {
  // Kinds are reported as "file", "list" or "value". Components and salts are listed by their
  // codes 1..kNumSubstances and 1..kNumSalts.
  JsonWriter w;
  w.beginObject();
  w.key("program").string("meldon-web");
  w.key("version").string(programVersion());
  w.key("studies").beginObject();
  for (const Study s : kStudies) {
    w.key(studyName(s)).beginObject(true);
    for (const Member& m : studyMembers(s)) {
      w.key(m.name).string(m.kind == MemberKind::file   ? "file"
                           : m.kind == MemberKind::list ? "list"
                                                        : "value");
    }
    w.endObject();
  }
  w.endObject();
  w.key("formats").beginArray(true).string("json").string("csv").string("svg").string("all").endArray();
  // The names the members take, for a form to offer.
  w.key("components").beginArray(true);
  for (int code = 1; code <= kNumSubstances; ++code) w.string(componentName(code));
  w.endArray();
  w.key("temperature_units").beginArray(true);
  for (const TempUnit u : {TempUnit::C, TempUnit::K, TempUnit::F}) w.string(tempLabel(u));
  w.endArray();
  w.key("pressure_units").beginArray(true);
  for (const PresUnit u : {PresUnit::bar, PresUnit::barg, PresUnit::psia, PresUnit::psig, PresUnit::kPa,
                           PresUnit::MPa, PresUnit::atm}) {
    w.string(presLabel(u));
  }
  w.endArray();
  w.key("salts").beginArray(true);
  for (int id = 1; id <= kNumSalts; ++id) w.string(saltName(id));
  w.endArray();
  w.endObject();
  return w.text();
}

// The outcome of a study computed on a worker, or why there is none.
struct Job {
  // The worker writes outcome, end and failure before set_value, and the handler reads them only
  // after wait returns; the promise orders those accesses.
  StudyRequest req;
  Clock::time_point deadline;
  StudyOutcome outcome;
  enum class End { done, timeLimit, outOfMemory, failed } end = End::done;
  std::string failure;
  std::promise<void> finished;
};

// The format is checked before the content type and body, so a bad format is refused with 400 even
// when the body is not JSON.
HttpReply study(const HttpRequest& req, Study s, const Config& cfg, Workers& workers,
                Clock::time_point arrival) {
  const auto f = req.params.find("format");
  const std::string format = f == req.params.end() ? "json" : f->second;
  if (format != "json" && format != "csv" && format != "svg" && format != "all") {
    return apiError(400, "format must be json, csv, svg or all (got '" + format + "')");
  }
  if (format == "svg" && s == Study::inhibitor) return apiError(400, "the inhibitor study draws no chart");
  const std::string* type = header(req, "content-type");
  // Only the media type before any ';' is compared, after lowering: "Application/JSON;
  // charset=utf-8" matches.
  if (type == nullptr || lower(type->substr(0, type->find(';'))) != "application/json") {
    return apiError(415, "send the request as JSON, with Content-Type: application/json");
  }
  auto job = std::make_shared<Job>();
  HttpReply error;
  if (!studyRequest(s, req.body, job->req, error)) return error;
  // The deadline counts from arrival, so time spent waiting in the queue uses up the limit.
  job->deadline = arrival + cfg.timeLimit;

  std::future<void> finished = job->finished.get_future();
  const bool taken = workers.submit([job] {
    try {
      // runStudy calls the checkpoint from inside the computation, which stops only when it next
      // reaches one. The thrown TimeLimit unwinds through runStudy to the catch below.
      job->outcome = runStudy(job->req, [deadline = job->deadline] {
        if (Clock::now() > deadline) throw TimeLimit{};
      });
    } catch (const TimeLimit&) {
      job->end = Job::End::timeLimit;
    } catch (const std::bad_alloc&) {
      job->end = Job::End::outOfMemory;
    } catch (const std::exception& e) {
      job->end = Job::End::failed;
      job->failure = e.what();
    }
    job->finished.set_value();
  });
  // On refusal the job is not moved, and nothing will set the promise; returning here drops the
  // future unread.
  if (!taken) {
    HttpReply r = apiError(503, "the server is busy with other studies; try again in a moment");
    r.headers.emplace_back("Retry-After", std::to_string(kRetryAfterSeconds));
    return r;
  }
  // A job still queued past its deadline is also waited for; its first checkpoint then throws at
  // once.
  finished.wait();  // the checkpoint ends the study at its deadline

  switch (job->end) {
    case Job::End::done:
      break;
    case Job::End::timeLimit:
      // The limit is printed in seconds, so a limit of 60000 ms reads "60".
      return apiError(503, "the study took longer than the server's limit of " +
                               shortest(static_cast<float>(cfg.timeLimit.count()) / 1000.0f) +
                               " s and was stopped; ask for fewer points");
    case Job::End::outOfMemory:
      return apiError(500, "the study ran out of memory and was stopped");
    case Job::End::failed:
      return apiError(500, "the study failed: " + job->failure);
  }
  const StudyOutcome& o = job->outcome;
  // A refusal is the batch tool's own message, with the member it names, if any.
  if (o.refused) return apiError(400, o.refusal.message, o.refusal.member);
  const StudyDocuments& d = o.documents;
  HttpReply r;
  if (format == "json") {
    r = reply(200, "application/json; charset=utf-8", d.json);
  } else if (format == "csv") {
    r = reply(200, "text/csv; charset=utf-8", d.csv);
  } else if (format == "svg") {
    r = reply(200, "image/svg+xml; charset=utf-8", d.svg);
  } else {
    r = reply(200, "application/json; charset=utf-8", bundle(d));
  }
  // Sent with every successful format, so a csv or svg client still sees the run's exit status.
  r.headers.emplace_back("X-Meldon-Exit-Status", std::to_string(d.exitStatus));
  return r;
}

HttpReply route(const HttpRequest& req, const Config& cfg, const std::vector<std::string>& hosts,
                Workers& workers, Clock::time_point arrival) {
  // The Host check comes first: nothing is served to another name.
  const std::string* host = header(req, "host");
  // A match is exact, port included: "LocalHost:8080" matches after lowering, but a bare
  // "localhost" matches only when the port is 80. hosts.front() is the listening address, since
  // allowedHosts puts it first.
  if (host == nullptr || std::find(hosts.begin(), hosts.end(), lower(*host)) == hosts.end()) {
    return reply(421, "text/plain; charset=utf-8",
                 "This server answers only to the address it listens on (" + hosts.front() + ").\n");
  }
  // A page of another site may post to this one; what it sends is refused.
  if (const std::string* origin = header(req, "origin")) {
    const std::string o = lower(*origin);
    const std::string scheme = "http://";
    if (o.rfind(scheme, 0) != 0 ||
        std::find(hosts.begin(), hosts.end(), o.substr(scheme.size())) == hosts.end()) {
      return reply(403, "text/plain; charset=utf-8", "Requests from another site's pages are refused.\n");
    }
  }
  // Applied to every path after the Host and Origin checks, before any routing.
  if (req.body.size() > kMaxBodyBytes) {
    return apiError(413, "the request is larger than " + std::to_string(kMaxBodyBytes) + " bytes");
  }
  const bool get = req.method == "GET" || req.method == "HEAD";
  const std::string api = "/api/";
  if (req.path == "/api" || req.path == api) {
    if (!get) return apiError(405, "/api answers GET only");
    return reply(200, "application/json; charset=utf-8", apiIndex());
  }
  // The rest of the path must be exactly a study name, so "/api/curve/" is a 404.
  if (req.path.rfind(api, 0) == 0) {
    Study s;
    if (!studyNamed(std::string_view(req.path).substr(api.size()), s)) {
      return apiError(404, "no study at " + req.path + " (curve, temperature, margin, profile or inhibitor)");
    }
    // The name is checked before the method, so GET on an unknown study gets 404 rather than 405.
    if (req.method != "POST") {
      HttpReply r = apiError(405, req.path + " answers POST only");
      r.headers.emplace_back("Allow", "POST");
      return r;
    }
    return study(req, s, cfg, workers, arrival);
  }
  if (const Asset* a = findAsset(req.path)) {
    if (!get) {
      HttpReply r = pageError(405, "Only GET is answered here.");
      r.headers.emplace_back("Allow", "GET, HEAD");
      return r;
    }
    return reply(200, std::string(a->contentType), std::string(a->body));
  }
  return pageError(404, "Nothing is served at " + req.path + ".");
}

}  // namespace

bool isLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

std::vector<std::string> allowedHosts(const Config& cfg) {
  std::vector<std::string> names = {
      cfg.host.find(':') != std::string::npos && cfg.host.front() != '[' ? "[" + cfg.host + "]" : cfg.host};
  if (isLoopback(cfg.host)) {
    for (const char* n : {"localhost", "127.0.0.1", "[::1]"}) {
      if (std::find(names.begin(), names.end(), n) == names.end()) names.emplace_back(n);
    }
  }
  names.insert(names.end(), cfg.extraHosts.begin(), cfg.extraHosts.end());
  std::vector<std::string> hosts;
  for (const std::string& n : names) {
    hosts.push_back(lower(n) + ":" + std::to_string(cfg.port));
    if (cfg.port == 80) hosts.push_back(lower(n));
  }
  return hosts;
}

// Capacity counts running and waiting jobs together: 4 threads and a queue of 8 admit 12. At least
// one thread is started.
Workers::Workers(int threads, int queue) : capacity_(std::max(1, threads) + std::max(0, queue)) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

// Workers return only once jobs_ is empty, so jobs already queued still run before join completes.
Workers::~Workers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool Workers::submit(std::function<void()>&& job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // busy_ plus the queue length counts every accepted job not yet finished, since a job leaves
    // jobs_ and enters busy_ under one lock.
    if (busy_ + static_cast<int>(jobs_.size()) >= capacity_) return false;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

// The job runs outside the lock, so submit and the other workers proceed while it computes. busy_
// falls only after the job has returned.
void Workers::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left to run
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++busy_;
    }
    job();
    std::lock_guard<std::mutex> lock(mutex_);
    --busy_;
  }
}

HttpReply answer(const HttpRequest& req, const Config& cfg, const std::vector<std::string>& hosts,
                 Workers& workers) {
  // The arrival time is taken before routing, so it also covers the parsing of the body in
  // studyRequest.
  HttpReply r = route(req, cfg, hosts, workers, Clock::now());
  // Every reply: no guessing of types, no framing by another site, the
  // page's scripts and styles only from here.
  r.headers.emplace_back("X-Content-Type-Options", "nosniff");
  r.headers.emplace_back("Content-Security-Policy",
                         "default-src 'self'; img-src 'self' blob:; object-src 'none'; base-uri 'none'; "
                         "form-action 'none'; frame-ancestors 'none'");
  r.headers.emplace_back("Referrer-Policy", "no-referrer");
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

}  // namespace meldon::web
