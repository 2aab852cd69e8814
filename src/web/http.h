// meldon-web on the network: the server of web/server.h behind an HTTP/1.1
// listener (cpp-httplib). Connections are read and written by a fixed set
// of threads with a short queue in front of them; a connection that finds
// them all busy and the queue full is answered 503 (Retry-After) by the
// listener at once and closed, so that a crowd costs no more memory than
// the threads and the queue hold.
#pragma once

#include <ostream>

#include "web/server.h"

namespace meldon::web {

// Threads that read requests and write replies, and connections waiting
// for one, at most. They mostly wait: on the workers, or on the network.
inline constexpr int kConnectionThreads = 16;
inline constexpr int kConnectionQueue = 16;
// Seconds a connection may take to send a request or take a reply, and may
// stay open idle between two requests.
inline constexpr int kSocketTimeoutSeconds = 5;
inline constexpr int kKeepAliveSeconds = 2;

// Serves cfg until SIGINT or SIGTERM. Prints "meldon-web: serving
// http://HOST:PORT/" on out once it listens (port 0: a free port, the one
// printed), a warning on err for an address beyond this machine. Returns
// the exit status: 0 after a signal, 2 when it cannot listen.
int serve(const Config& cfg, std::ostream& out, std::ostream& err);

}  // namespace meldon::web
