// meldon-web: the studies of meldon-batch on a local web page and a JSON
// API (docs/web.md).
#include <CLI/CLI.hpp>
#include <iostream>
#include <thread>

#include "problem/version.h"
#include "toolkit/error.h"
#include "toolkit/tool.h"
#include "web/http.h"

// Builds the server's Config from the command line and hands it to web::serve, returning its
// status. The worker default is one per hardware thread, at least 1, because hardware_concurrency
// may report 0. The queue default is twice that, set before parsing, so --workers alone leaves it
// unchanged. The time limit is read as seconds and rounded to whole milliseconds: 2.5 gives 2500
// ms, and 0.001 gives 1. A parse error for which CLI11 exits with 0 (help or version) ends with
// kExitOk, and any other with kExitUsage; refuseEmptyAssignments then inspects the raw arguments,
// and its ToolError status becomes the exit status.
int main(int argc, char** argv) {
  using namespace meldon;
  web::Config cfg;
  cfg.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  cfg.queue = 2 * cfg.workers;
  double seconds = static_cast<double>(cfg.timeLimit.count()) / 1000.0;

  CLI::App app{
      "Hydrate curves, formation temperatures, margins, profiles and methanol doses on a local web page, "
      "and the same as a JSON API under /api/.",
      "meldon-web"};
  app.set_version_flag("--version", "meldon-web " + std::string(programVersion()),
                       "Print the version and exit");
  app.add_option("--host", cfg.host,
                 "Address to listen on (default 127.0.0.1, this machine only; 0.0.0.0 listens on every "
                 "network, with a warning)")
      ->type_name("ADDRESS");
  app.add_option("--port", cfg.port, "Port to listen on (default 8080; 0 picks a free one)")
      ->type_name("PORT")
      ->check(CLI::Range(0, 65535));
  app.add_option(
         "--allow-host", cfg.extraHosts,
         "Another name the server answers to in the Host header, as NAME:PORT (the address it listens "
         "on is always taken); repeatable")
      ->type_name("NAME:PORT");
  app.add_option("--workers", cfg.workers, "Threads that compute studies (default: one per core)")
      ->type_name("N")
      ->check(CLI::Range(1, 256));
  app.add_option("--queue", cfg.queue,
                 "Studies waiting for a worker, at most; beyond, 503 with Retry-After (default: twice the "
                 "workers)")
      ->type_name("N")
      ->check(CLI::Range(0, 4096));
  app.add_option("--time-limit", seconds, "Seconds a study may take from its arrival (default 60)")
      ->type_name("S")
      ->check(CLI::Range(0.001, 86400.0));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  }
  try {
    refuseEmptyAssignments(argc, argv);
  } catch (const ToolError& e) {
    std::cerr << "meldon-web: " << e.message << "\n";
    return e.status;
  }
  cfg.timeLimit = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5));
  for (std::string& h : cfg.extraHosts) {
    for (char& c : h) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return web::serve(cfg, std::cout, std::cerr);
}
