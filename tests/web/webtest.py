"""Shared by the tests of meldon-web that run it as a program: start it on a
free loopback port, read the address it prints, stop it."""

import os
import signal
import subprocess
import time


class WebServer:
    """meldon-web with the given extra options, on a free port of 127.0.0.1."""

    def __init__(self, exe, *options):
        self.proc = subprocess.Popen([exe, "--port", "0", *options], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        prefix = "meldon-web: serving "
        if not line.startswith(prefix):
            self.proc.kill()
            raise RuntimeError("meldon-web did not start: " + line + self.proc.stderr.read())
        self.url = line[len(prefix):].split()[0].rstrip("/")
        self.host = self.url[len("http://"):]

    def rss_kib(self):
        """The server's resident memory, KiB."""
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmRSS")

    def stop(self):
        """SIGTERM, as Ctrl-C would; the server must end by itself with status 0."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                return self.proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
                raise
        return self.proc.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def batch_documents(batch_exe, workdir, args, svg=True):
    """meldon-batch's CSV, JSON and (when svg) SVG files for a command line."""
    paths = {k: os.path.join(workdir, "batch." + k) for k in ("csv", "json", "svg")}
    cmd = [batch_exe, *args, "--quiet", "--csv", paths["csv"], "--json", paths["json"]]
    if svg:
        cmd += ["--svg", paths["svg"]]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=False, timeout=120)
    out = {}
    for k, p in paths.items():
        if os.path.exists(p):
            with open(p, "rb") as f:
                out[k] = f.read()
            os.remove(p)
    return out


def csv_rows(text):
    """The header and the rows of a meldon-batch CSV document, past its # lines."""
    lines = [l for l in text.splitlines() if l and not l.startswith("#")]
    return lines[0].split(","), [l.split(",") for l in lines[1:]]


def wait_until(predicate, seconds=30.0, what="a condition"):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)
