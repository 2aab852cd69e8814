#include "web/http.h"

#include <httplib.h>
#include <pthread.h>
#include <sys/socket.h>

#include <csignal>
#include <memory>
#include <thread>

#include "toolkit/error.h"

namespace meldon::web {

namespace {

// Set while the listener itself turns away a connection that found no room.
thread_local bool tlTurnedAway = false;

// The connection threads and their queue (httplib's own pool queues
// without a bound).
class Connections : public httplib::TaskQueue {
 public:
  Connections(int threads, int queue) : pool_(std::make_unique<Workers>(threads, queue)) {}

  void enqueue(std::function<void()> fn) override {
    if (pool_->submit(std::move(fn))) return;
    // No room: the listener reads the request and answers 503 itself.
    tlTurnedAway = true;
    fn();
    tlTurnedAway = false;
  }

  // Lets the connections in hand finish, then ends the threads.
  void shutdown() override { pool_.reset(); }

 private:
  std::unique_ptr<Workers> pool_;
};

HttpRequest requestOf(const httplib::Request& r) {
  HttpRequest q;
  q.method = r.method;
  q.path = r.path;
  for (const auto& [k, v] : r.params) q.params.emplace(k, v);
  for (const auto& [k, v] : r.headers) {
    std::string name = k;
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    q.headers.emplace(name, v);
  }
  q.body = r.body;
  return q;
}

std::string urlHost(const std::string& host) {
  return host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
}

}  // namespace

int serve(const Config& given, std::ostream& out, std::ostream& err) {
  // SIGINT and SIGTERM are taken by one thread, which stops the server;
  // every other thread starts with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  Config cfg = given;
  Workers workers(cfg.workers, cfg.queue);
  httplib::Server svr;
  svr.new_task_queue = [] { return new Connections(kConnectionThreads, kConnectionQueue); };
  svr.set_payload_max_length(kMaxBodyBytes);
  svr.set_read_timeout(kSocketTimeoutSeconds, 0);
  svr.set_write_timeout(kSocketTimeoutSeconds, 0);
  svr.set_keep_alive_timeout(kKeepAliveSeconds);
  svr.set_keep_alive_max_count(100);
  // The address may be taken again at once after a restart (SO_REUSEADDR),
  // but never shared with another server on the same port (httplib's
  // default adds SO_REUSEPORT, which would split the requests between them).
  svr.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  std::vector<std::string> hosts;
  // Every method and path reaches answer(), after httplib has read the
  // body (a pre-routing handler would see none).
  const auto handler = [&](const httplib::Request& rq, httplib::Response& rs) {
    if (tlTurnedAway) {
      rs.status = 503;
      rs.set_header("Retry-After", std::to_string(kRetryAfterSeconds));
      rs.set_header("Connection", "close");
      rs.set_content("{\n  \"error\": \"the server is busy; try again in a moment\"\n}\n",
                     "application/json; charset=utf-8");
      return;
    }
    const HttpReply r = answer(requestOf(rq), cfg, hosts, workers);
    rs.status = r.status;
    for (const auto& [k, v] : r.headers) rs.set_header(k, v);
    rs.set_content(r.body, r.contentType);
  };
  const std::string any = ".*";
  svr.Get(any, handler);
  svr.Post(any, handler);
  svr.Put(any, handler);
  svr.Patch(any, handler);
  svr.Delete(any, handler);
  svr.Options(any, handler);
  svr.set_error_handler([](const httplib::Request&, httplib::Response& rs) {
    if (rs.body.empty()) {
      rs.set_content("The request was refused (HTTP " + std::to_string(rs.status) + ").\n",
                     "text/plain; charset=utf-8");
    }
  });
  svr.set_exception_handler([](const httplib::Request&, httplib::Response& rs, std::exception_ptr) {
    rs.status = 500;
    rs.set_content("The server failed on this request.\n", "text/plain; charset=utf-8");
  });

  const bool bound =
      cfg.port == 0 ? (cfg.port = svr.bind_to_any_port(cfg.host)) > 0 : svr.bind_to_port(cfg.host, cfg.port);
  if (!bound) {
    err << "meldon-web: cannot listen on " << urlHost(cfg.host) << ":" << given.port
        << " (in use, or no such address here)\n";
    return kExitUsage;
  }
  hosts = allowedHosts(cfg);
  if (!isLoopback(cfg.host)) {
    err << "meldon-web: warning: listening on " << cfg.host
        << ", beyond this machine: whoever reaches it may use it, without a login\n";
  }
  out << "meldon-web: serving http://" << urlHost(cfg.host) << ":" << cfg.port << "/ (Ctrl-C to stop)"
      << std::endl;

  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    svr.stop();
  });
  svr.listen_after_bind();
  // Stopped by a signal, or the listener failed: the stopper ends either way.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return kExitOk;
}

}  // namespace meldon::web
