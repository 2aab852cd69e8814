"""meldon-web under a crowd: 32 clients on loopback, each posting studies
back to back on its own connection for a few seconds, against a server of
2 workers and a queue of 4. Every answer must be meldon-batch's document for
the same question, or a 503 with Retry-After (the workers busy); nothing
else. The server's memory after a warm-up must not grow over the run, and
the server must stop cleanly on SIGTERM. Connections beyond the connection
threads and their queue are answered 503 at once.

    load_test.py MELDON_WEB MELDON_BATCH [SECONDS]"""

import http.client
import json
import random
import socket
import sys
import tempfile
import threading
import time

from webtest import WebServer, batch_documents

WEB, BATCH = sys.argv[1], sys.argv[2]
SECONDS = float(sys.argv[3]) if len(sys.argv) > 3 else 3.0
CLIENTS = 32
WARMUP = 1.5
# Growth of the server's resident memory allowed between the end of the
# warm-up and the end of the run: far less than what a leak of every
# request's documents (some kilobytes each, thousands of requests) adds.
GROWTH_KIB = 4096

GAS = "methane=0.9,ethane=0.07,propane=0.03"
PROFILE = "distance_km,T_C,P_bar\n0,30,90\n10,18,85\n20,9,80\n30,5,76\n40,4,72\n"

# (path, request, meldon-batch's command line, format)
STUDIES = [
    ("/api/curve", {"feed": GAS, "from": 0, "to": 20, "step": 2},
     ["curve", "--feed", GAS, "--from", "0", "--to", "20", "--step", "2"], "csv"),
    ("/api/curve", {"feed": GAS, "methanol": [0, 20], "from": -10, "to": 10, "step": 5},
     ["curve", "--feed", GAS, "--methanol", "0,20", "--from", "-10", "--to", "10", "--step", "5"], "svg"),
    ("/api/temperature", {"feed": GAS, "pressure_unit": "psia", "from": 100, "to": 1000, "step": 300},
     ["temperature", "--feed", GAS, "--pressure-unit", "psia", "--from", "100", "--to", "1000", "--step", "300"],
     "json"),
    # 401 temperatures: the workers busy for a while.
    ("/api/curve", {"feed": GAS, "from": -20, "to": 20, "step": 0.1},
     ["curve", "--feed", GAS, "--from", "-20", "--to", "20", "--step", "0.1"], "csv"),
    ("/api/margin", {"feed": GAS, "temperature": 4, "pressure": 70},
     ["margin", "--feed", GAS, "--temperature", "4", "--pressure", "70"], "json"),
    ("/api/inhibitor", {"feed": GAS, "temperature": 4, "pressure": 70},
     ["inhibitor", "--feed", GAS, "--temperature", "4", "--pressure", "70"], "csv"),
]


def expected_answers(tmp):
    answers = []
    for path, body, args, fmt in STUDIES:
        docs = batch_documents(BATCH, tmp, args, svg=args[0] != "inhibitor")
        answers.append((path + "?format=" + fmt, json.dumps(body).encode(), docs[fmt]))
    # A profile, its file given as text.
    with open(tmp + "/line.csv", "w") as f:
        f.write(PROFILE)
    docs = batch_documents(BATCH, tmp, ["profile", "--feed", GAS, "--profile", tmp + "/line.csv"])
    answers.append(("/api/profile?format=json", json.dumps({"feed": GAS, "profile": PROFILE}).encode(),
                    docs["json"]))
    return answers


class Tally:
    def __init__(self):
        self.lock = threading.Lock()
        self.ok = self.busy = 0
        self.failures = []

    def add(self, ok=0, busy=0, failure=None):
        with self.lock:
            self.ok += ok
            self.busy += busy
            if failure:
                self.failures.append(failure)


def client(host, answers, until, tally, seed):
    rng = random.Random(seed)
    conn = None
    while time.monotonic() < until:
        target, body, want = answers[rng.randrange(len(answers))]
        try:
            if conn is None:
                conn = http.client.HTTPConnection(host, timeout=30)
            conn.request("POST", target, body=body, headers={"Content-Type": "application/json"})
            r = conn.getresponse()
            got = r.read()
            if r.status == 200 and got == want:
                tally.add(ok=1)
            elif r.status == 503 and r.getheader("Retry-After"):
                tally.add(busy=1)
                # Back off a little; the test keeps the crowd pressing.
                time.sleep(rng.uniform(0.01, 0.05))
            else:
                tally.add(failure="%s: HTTP %d, %d bytes" % (target, r.status, len(got)))
            if r.getheader("Connection", "").lower() == "close":
                conn.close()
                conn = None
        except (OSError, http.client.HTTPException) as e:
            tally.add(failure="%s: %r" % (target, e))
            if conn:
                conn.close()
            conn = None
    if conn:
        conn.close()


def crowd(server, answers, seconds, tally):
    until = time.monotonic() + seconds
    threads = [threading.Thread(target=client, args=(server.host, answers, until, tally, k)) for k in range(CLIENTS)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def connections_beyond_the_threads(server):
    """Connections that hold every connection thread and fill the queue,
    each with a request begun and never ended; the next one is answered 503
    at once, and once they are gone the server answers again. Returns what
    went wrong, or None."""
    host, port = server.host.rsplit(":", 1)
    idle = []
    try:
        # One at a time: the listener's short backlog would make the
        # system retry some of them a second later.
        for _ in range(32):
            s = socket.create_connection((host, int(port)))
            s.sendall(b"GET / HTTP/1.1\r\n")
            idle.append(s)
            time.sleep(0.01)
        time.sleep(0.2)
        conn = http.client.HTTPConnection(server.host, timeout=10)
        conn.request("GET", "/")
        r = conn.getresponse()
        r.read()
        if r.status != 503 or not r.getheader("Retry-After"):
            return "a connection beyond the threads and the queue got HTTP %d" % r.status
    finally:
        for s in idle:
            s.close()
    end = time.monotonic() + 10
    while time.monotonic() < end:
        conn = http.client.HTTPConnection(server.host, timeout=10)
        conn.request("GET", "/")
        r = conn.getresponse()
        r.read()
        if r.status == 200:
            return None
        time.sleep(0.1)
    return "the server did not answer again once the connections were gone"


def main():
    with tempfile.TemporaryDirectory(prefix="meldon-web-load-") as tmp:
        answers = expected_answers(tmp)
    server = WebServer(WEB, "--workers", "2", "--queue", "4")
    try:
        crowd(server, answers, WARMUP, Tally())
        before = server.rss_kib()
        tally = Tally()
        start = time.monotonic()
        crowd(server, answers, SECONDS, tally)
        elapsed = time.monotonic() - start
        after = server.rss_kib()
        beyond = connections_beyond_the_threads(server)
    finally:
        status = server.stop()
    total = tally.ok + tally.busy
    print("load: %d clients, %.1f s: %d answers equal to meldon-batch's (%.0f/s), %d busy (503), %d failed; "
          "memory %d KiB after the warm-up, %d KiB at the end" %
          (CLIENTS, elapsed, tally.ok, tally.ok / elapsed, tally.busy, len(tally.failures), before, after))
    for f in tally.failures[:10]:
        print("  failed: " + f)
    bad = [beyond] if beyond else []
    if tally.failures:
        bad.append("%d requests failed" % len(tally.failures))
    if tally.ok == 0:
        bad.append("no request was answered")
    if after - before > GROWTH_KIB:
        bad.append("the server's memory grew by %d KiB" % (after - before))
    if status != 0:
        bad.append("meldon-web ended with status %d after SIGTERM" % status)
    if total == 0:
        bad.append("no request was made")
    for b in bad:
        print("load: " + b)
    print("%d passed, %d failed" % (1 if not bad else 0, 1 if bad else 0))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
