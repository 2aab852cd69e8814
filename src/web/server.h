// The server of meldon-web, apart from the network: a request in, a reply
// out. It serves the page and its assets compiled into the program, and the
// JSON API under /api/, one endpoint per study (web/studies.h), computed by
// a fixed pool of worker threads behind a short queue. What it refuses:
//   - a Host header that is not the address it listens on (421): a page of
//     another site that has its name resolved to this machine (DNS
//     rebinding) gets nothing; an Origin of another site (403);
//   - a body larger than kMaxBodyBytes (413), an API request that is not
//     application/json (415), a request meldon-batch refuses (400, with its
//     message and the member it concerns);
//   - a request that finds the workers and the queue full (503, with
//     Retry-After), or whose computation outlasts the time limit (503).
// It keeps nothing between requests: each study loads a fresh model.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace meldon::web {

// The largest request body taken: a whole input file of meldon-batch (its
// limit, kMaxInputBytes) and some.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 20;  // 1 MiB
// Seconds a client is asked to wait (Retry-After) when the workers are busy.
inline constexpr int kRetryAfterSeconds = 2;

struct Config {
  std::string host = "127.0.0.1";
  int port = 8080;
  // Host header values taken besides the address itself (--allow-host).
  std::vector<std::string> extraHosts;
  int workers = 2;                             // threads that compute
  int queue = 4;                               // requests waiting for one, at most
  std::chrono::milliseconds timeLimit{60000};  // per request, from its arrival
};

// Whether host names a loopback address (127.0.0.0/8, ::1, localhost).
bool isLoopback(const std::string& host);
// The Host header values a server of cfg answers: "127.0.0.1:8080", and
// for a loopback address "localhost:8080" and "[::1]:8080"; the port left
// out too when it is 80.
std::vector<std::string> allowedHosts(const Config& cfg);

// A fixed number of threads that run jobs, with a queue of at most
// `queue` jobs waiting for them.
class Workers {
 public:
  Workers(int threads, int queue);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  // Runs job on a worker; false, job left as it was, when every worker is
  // busy and the queue is full.
  bool submit(std::function<void()>&& job);

 private:
  void work();
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  int capacity_;
  int busy_ = 0;
  bool stop_ = false;
};

struct HttpRequest {
  std::string method;                               // "GET", "POST", ...
  std::string path;                                 // without the query
  std::map<std::string, std::string> params;        // the query's
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct HttpReply {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// The reply to one request; hosts: allowedHosts of the server.
HttpReply answer(const HttpRequest& req, const Config& cfg, const std::vector<std::string>& hosts,
                 Workers& workers);

}  // namespace meldon::web
