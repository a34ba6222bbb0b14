#!/usr/bin/env python3
"""What grows with the store, what one client can take from the others, and what unread replies
hold, each beside its baseline in the same run:

  growth   sign-ins (28 clients, the limits lifted) on an empty store and on one with a million
           sign-in events
  scores   score reports from one device and from many (wrk, 50 connections), beside the hello
           world of the front end under the same wrk load
  spray    30 right sign-ins from 127.0.0.100 on the idle server, then while 14 addresses send
           wrong guesses for fresh names; then 30 right sign-ins for one name sent at once
  memory   the account server's memory idle, with 4,000 connections from one address that ask
           for an 848 KB file of /play/ and read nothing, and after they have closed

  GrowthAndFairnessBench.py BUILD_DIR [PARTS...]     (default: every part; BUILD_DIR/server and
                                                      BUILD_DIR/bench/server hold the programs)
BENCH_SECONDS (default 5) sets the length of each measurement, BENCH_ROUNDS (default 3) how
many times the cases of the growth part take turns.
"""

import http.client
import os
import re
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

METHODS = "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/"
PASSWORD = "sun&moon=42!"
SECONDS = float(os.environ.get("BENCH_SECONDS", "5"))
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "3"))


def start(binary, *args):
    """Starts a server and returns (process, port) once it prints its ready line."""
    process = subprocess.Popen([binary, "--listen", "127.0.0.1:0", *args],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = process.stdout.readline()
    match = re.search(r":(\d+)$", line.strip())
    if not match:
        process.kill()
        raise SystemExit(f"{binary} did not start: {line!r}")
    return process, int(match.group(1))


def stop(process):
    process.terminate()
    process.wait(timeout=30)


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Client:
    """A kept-alive connection from one loopback address."""

    def __init__(self, port, source="127.0.0.1", timeout=30):
        self.connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout,
                                                     source_address=(source, 0))

    def get(self, target):
        try:
            self.connection.request("GET", target)
            reply = self.connection.getresponse()
            return reply.status, reply.read().decode("utf-8", "replace")
        except (OSError, http.client.HTTPException):
            self.connection.close()
            return 0, ""


def query(**params):
    return urllib.parse.urlencode(params, quote_via=urllib.parse.quote)


def sign_in_target(name, password=PASSWORD):
    return METHODS + "LoginUser?" + query(UserName=name, Password=password)


def register(port, name, source="127.0.0.1"):
    Client(port, source).get(METHODS + "UserRegistration?" + query(
        UserName=name, EmailId="", Password=PASSWORD, RoleID=6, ProfileImagePath="",
        ProductID=18))


def let_in(body):
    match = re.search(r"<UserId>(\d+)</UserId>", body)
    return bool(match) and match.group(1) != "0"


def percentile(values, share):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def wrk(url, connections=50, script=None):
    """(requests/s, p50 ms, p99 ms) of one wrk run."""
    command = ["wrk", "-t", "2", "-c", str(connections), "-d", f"{SECONDS:g}s", "--latency",
               "--timeout", "30s"]
    if script:
        command += ["-s", script]
    out = subprocess.run(command + [url], capture_output=True, text=True).stdout

    def ms(label):
        match = re.search(rf"^\s+{label}%\s+([\d.]+)(us|ms|s)", out, re.M)
        if not match:
            return float("nan")
        value, unit = float(match.group(1)), match.group(2)
        return value / 1000 if unit == "us" else value * 1000 if unit == "s" else value

    rate = re.search(r"Requests/sec:\s+([\d.]+)", out)
    return (float(rate.group(1)) if rate else 0.0), ms("50"), ms("99")


# --- growth -----------------------------------------------------------------------------------

def sign_in_round(port, names):
    """Sign-ins by one kept-alive client per name, each from an address of its own, for
    SECONDS: (sign-ins a second, p50 ms)."""
    latencies, lock = [], threading.Lock()
    deadline = time.monotonic() + SECONDS

    def client(index, name):
        c = Client(port, f"127.0.3.{index + 1}")
        while time.monotonic() < deadline:
            began = time.monotonic()
            status, body = c.get(sign_in_target(name))
            if status == 200 and let_in(body):
                with lock:
                    latencies.append((time.monotonic() - began) * 1000)

    threads = [threading.Thread(target=client, args=(i, n)) for i, n in enumerate(names)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return len(latencies) / SECONDS, statistics.median(latencies) if latencies else float("nan")


def seed_sign_in_events(db, count):
    now_ms = int(time.time() * 1000)
    with sqlite3.connect(db) as c:
        c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                  " INSERT INTO request_events (action, scope_key, at_ms)"
                  " SELECT 'sign-in', 'name seeded' || (i % 50000), ? - (i % 3000000) FROM n",
                  (count, now_ms))


def report_script(work, one_device):
    """A wrk script that sends distinct score reports, from one device or from many."""
    path = os.path.join(work, "one.lua" if one_device else "many.lua")
    device = '"02:00:00:00:00:01"' if one_device else 'string.format("02:00:%08x", n)'
    with open(path, "w") as out:
        out.write(f"""
local n = 0
request = function()
  n = n + 1
  local device = {device}
  return wrk.format("GET", "/Save_Game_Score.aspx?gamename=Tavora&levelsequence=1&difficulty=1"
    .. "&score=" .. (n % 30) .. "&totalscore=30&hardwareaddress=" .. device
    .. "&timetaken=" .. n .. "&livesused=0&os=android")
end
""")
    return path


def growth(build, work):
    """Sign-ins on an empty store and on one with a million sign-in events."""
    names = [f"pupil{i}" for i in range(28)]
    print(f"-- growth: sign-ins of 28 clients, one name each, limits lifted (SQLite), "
          f"{SECONDS:g} s each; the two stores take turns, {ROUNDS} rounds, medians")
    servers = {}
    for events in (0, 1_000_000):
        db = os.path.join(work, f"growth{events}.db")
        server, port = start(f"{build}/bench/server/tavora_storm_server", "--db", db)
        for name in names:
            register(port, name)
        stop(server)
        if events:
            seed_sign_in_events(db, events)
        servers[events] = db
    rounds = {0: [], 1_000_000: []}
    for _ in range(ROUNDS):
        for events, db in servers.items():
            server, port = start(f"{build}/bench/server/tavora_storm_server", "--db", db)
            sign_in_round(port, names[:4])  # warms the pool and the page cache
            rounds[events].append(sign_in_round(port, names))
            stop(server)
    medians = {}
    for events, results in rounds.items():
        rate = statistics.median(r[0] for r in results)
        p50 = statistics.median(r[1] for r in results)
        medians[events] = (rate, p50)
        each = ", ".join(f"{r[0]:.1f}" for r in results)
        print(f"   {events:>9,} events: {rate:7.1f} sign-ins/s   p50 {p50:7.1f} ms   ({each})")
    print(f"   1M against 0: {medians[0][0] / medians[1_000_000][0]:.2f}x fewer a second, "
          f"p50 {medians[1_000_000][1] / medians[0][1]:.2f}x")


def score_reports(build, work):
    print(f"-- score reports, 50 connections (wrk), {SECONDS:g} s each, SQLite; hello world,"
          f" many devices and one device take turns, {ROUNDS} rounds, medians")
    runs = {"hello world": [], "many devices": [], "one device": []}
    for _ in range(ROUNDS):
        hello = subprocess.Popen([f"{build}/bench/server/tavora_hello_server", "0"],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        hello_port = int(re.search(r":(\d+)$", hello.stdout.readline().strip()).group(1))
        runs["hello world"].append(wrk(f"http://127.0.0.1:{hello_port}/hello"))
        stop(hello)
        # Each goes first in every other round, so that neither gains by its place.
        for one_device in (False, True) if len(runs["hello world"]) % 2 else (True, False):
            db = os.path.join(work, f"scores{int(one_device)}.db")
            server, port = start(f"{build}/server/tavora-score-server", "--db", db)
            runs["one device" if one_device else "many devices"].append(
                wrk(f"http://127.0.0.1:{port}", script=report_script(work, one_device)))
            stop(server)
    base = statistics.median(r[0] for r in runs["hello world"])
    for label, results in runs.items():
        rate = statistics.median(r[0] for r in results)
        p50 = statistics.median(r[1] for r in results)
        p99 = statistics.median(r[2] for r in results)
        each = ", ".join(f"{100 * r[0] / h[0]:.0f} %" for r, h in zip(results, runs["hello world"]))
        print(f"   {label:<14} {rate:9.0f}/s  p50 {p50:6.2f} ms  p99 {p99:7.2f} ms  "
              f"{100 * rate / base:5.1f} % of hello  (each round: {each})")
    many = statistics.median(r[0] for r in runs["many devices"])
    one = statistics.median(r[0] for r in runs["one device"])
    print(f"   many against one device: {many / one:.2f}x")


# --- spray ------------------------------------------------------------------------------------

def honest_sign_ins(port, name, count=30, source="127.0.0.100"):
    """count right sign-ins, one after the other: (let in, p99 ms, latencies). A name takes 30
    right sign-ins an hour, so each round signs in a name of its own."""
    c = Client(port, source)
    latencies, admitted = [], 0
    for _ in range(count):
        began = time.monotonic()
        status, body = c.get(sign_in_target(name))
        latencies.append((time.monotonic() - began) * 1000)
        admitted += status == 200 and let_in(body)
        time.sleep(0.2)
    return admitted, percentile(latencies, 0.99), latencies


def spray(port, stop_event, counts, addresses=14, per_address=8):
    def sprayer(address, thread):
        c = Client(port, address, timeout=60)
        n = 0
        while not stop_event.is_set():
            n += 1
            status, body = c.get(sign_in_target(f"fresh-{address}-{thread}-{n}", "wrong-guess-1!"))
            key = ("busy" if "very busy" in body else "checked" if "do not match" in body
                   else "refused" if "too many" in body else "other")
            with counts["lock"]:
                counts[key] = counts.get(key, 0) + 1

    threads = [threading.Thread(target=sprayer, args=(f"127.0.2.{a + 1}", t))
               for a in range(addresses) for t in range(per_address)]
    for t in threads:
        t.start()
    return threads


def fairness(build, work):
    server, port = start(f"{build}/server/tavora-server", "--db", os.path.join(work, "spray.db"))
    register(port, "honest", "127.0.0.100")
    register(port, "honest2", "127.0.0.100")
    print("-- 30 right sign-ins from 127.0.0.100 (one every 0.2 s), tavora-server, SQLite")
    admitted, p99, _ = honest_sign_ins(port, "honest")
    print(f"   idle:                          {admitted} of 30 let in, p99 {p99:7.1f} ms")
    stop_event, counts = threading.Event(), {"lock": threading.Lock()}
    threads = spray(port, stop_event, counts)
    time.sleep(2)
    admitted, p99, latencies = honest_sign_ins(port, "honest2")
    stop_event.set()
    for t in threads:
        t.join()
    del counts["lock"]
    print(f"   during a spray from 14 addresses: {admitted} of 30 let in, p99 {p99:7.1f} ms, "
          f"slowest {max(latencies):.1f} ms")
    print(f"   the spray's replies: {counts}")

    register(port, "class4b", "127.0.0.50")
    results, lock = [], threading.Lock()

    def tablet():
        began = time.monotonic()
        status, body = Client(port, "127.0.0.50").get(sign_in_target("class4b"))
        with lock:
            results.append((let_in(body), (time.monotonic() - began) * 1000))

    single = Client(port, "127.0.0.51")
    register(port, "alone", "127.0.0.51")
    began = time.monotonic()
    single.get(sign_in_target("alone"))
    alone_ms = (time.monotonic() - began) * 1000
    tablets = [threading.Thread(target=tablet) for _ in range(30)]
    for t in tablets:
        t.start()
    for t in tablets:
        t.join()
    stop(server)
    print("-- 30 right sign-ins for one name sent at once from one address")
    print(f"   one sign-in alone: {alone_ms:.1f} ms; the 30: {sum(r[0] for r in results)} of 30 "
          f"let in, slowest {max(r[1] for r in results):.1f} ms")


# --- memory -----------------------------------------------------------------------------------

def memory(build, work):
    web = os.path.join(work, "web")
    os.makedirs(web, exist_ok=True)
    with open(os.path.join(web, "tavora.wasm"), "wb") as out:
        out.write(os.urandom(848 * 1024))
    server, port = start(f"{build}/server/tavora-server", "--db", os.path.join(work, "mem.db"),
                         "--web-root", web, "--idle-timeout", "60", "--request-timeout", "60")
    Client(port).get("/play/tavora.wasm")
    idle = resident_mib(server.pid)
    sockets = []
    for _ in range(4000):
        s = socket.create_connection(("127.0.0.1", port))
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        s.sendall(b"GET /play/tavora.wasm HTTP/1.1\r\nHost: bench\r\n\r\n")
        sockets.append(s)
    time.sleep(3)
    held = resident_mib(server.pid)
    peak = held
    for s in sockets:
        s.close()
    time.sleep(3)
    after = resident_mib(server.pid)
    with open(f"/proc/{server.pid}/status") as status:
        peak = next((int(l.split()[1]) / 1024 for l in status if l.startswith("VmHWM:")), peak)
    stop(server)
    print("-- 4,000 connections from one address ask for an 848 KB file of /play/ and read "
          "nothing (tavora-server, resident memory)")
    print(f"   idle {idle:.0f} MiB; held open {held:.0f} MiB (peak {peak:.0f}); "
          f"3 s after they closed {after:.0f} MiB")


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    build = sys.argv[1]
    parts = sys.argv[2:] or ["growth", "scores", "spray", "memory"]
    with tempfile.TemporaryDirectory() as work:
        for part in parts:
            {"growth": growth, "scores": score_reports, "spray": fairness,
             "memory": memory}[part](build, work)


if __name__ == "__main__":
    main()
