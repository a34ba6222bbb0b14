#!/usr/bin/env python3
"""Class sets under load, measured side by side in one run with wrk.

200 clients fetching one 30-sentence set with its pictures and voices (the set's document, then
its files in turn, as a joining tablet does), beside the message catalogue and the servers' own
hello world under the same load; then the same fetches on PostgreSQL with one and with two
instances of tavora-server on one database. Prints requests a second, p50 and p99. Nothing is
asserted; docs/servers.md keeps the figures.

    bench/server/ClassSetFetchBench.py [BUILD_DIR] [SECONDS]   (default build/release, 5 s a run)
"""
import base64, glob, json, os, random, re, shutil, socket, subprocess, sys, tempfile, time
import urllib.request

build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
connections = int(os.environ.get("BENCH_CONNECTIONS", "200"))
server_bin = os.path.join(build, "server", "tavora-server")
hello_bin = os.path.join(build, "bench", "server", "tavora_hello_server")
for binary in (server_bin, hello_bin):
    if not os.access(binary, os.X_OK):
        sys.exit(f"ClassSetFetchBench: {binary} is missing; build it first")
if not shutil.which("wrk"):
    sys.exit("ClassSetFetchBench: wrk is missing (scripts/bootstrap installs it)")

work = tempfile.mkdtemp(prefix="tavora-class-sets-")
running = []


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start(*command):
    out = open(os.path.join(work, f"out.{len(running)}"), "w+")
    process = subprocess.Popen(command, stdout=out, stderr=subprocess.DEVNULL)
    running.append(process)
    for _ in range(600):
        out.seek(0)
        found = re.search(r"listening on http://[^:]+:(\d+)", out.read())
        if found:
            return int(found.group(1))
        time.sleep(0.05)
    sys.exit(f"ClassSetFetchBench: {command[0]} did not start")


def stop_all():
    for process in running:
        process.terminate()
    for process in running:
        process.wait()
    running.clear()


def call(port, path, body=None):
    request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=body, method="POST" if body else "GET")
    with urllib.request.urlopen(request, timeout=60) as reply:
        return reply.read()


PASSWORD = "sun%26moon%3D42%21"
WORDS = ["The dog runs.", "I see a cat.", "Mia has a red hat!", "Is it hot?", "We can jump.",
         "The sun is up.", "A fish can swim.", "Dad has a big cake."]


def publish_set(port):
    """A 30-sentence set, each with a photo of 60 KB and a recording of 20 KB: its paths."""
    call(port, "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/UserRegistration?UserName=teacher"
         f"&EmailId=&Password={PASSWORD}&RoleID=6&ProfileImagePath=&ProductID=18")
    rng = random.Random(7)
    sentences = []
    for i in range(30):
        text = WORDS[i % len(WORDS)]
        n = len(text.split())
        photo = b"\x89PNG\r\n\x1a\n" + rng.randbytes(60 * 1024)
        voice = b"OggS" + bytes(24) + b"\x01vorbis" + rng.randbytes(20 * 1024)
        sentences.append({"text": text, "reward": 0,
                          "tiles": [[40 + k * 120, 60, 100, 64] for k in range(n)],
                          "slots": [[40 + k * 120, 500, 100, 64] for k in range(n)],
                          "subject": [380, 200, 200, 200], "speaker": [866, 620, 96, 96],
                          "photo": {"data": base64.b64encode(photo).decode()},
                          "recording": {"data": base64.b64encode(voice).decode()}})
    body = json.dumps({"name": "Week 3 words", "sentences": sentences}).encode()
    code = json.loads(call(port, f"/sets?UserName=teacher&Password={PASSWORD}", body))["code"]
    document = json.loads(call(port, f"/sets/{code}"))
    paths = [f"/sets/{code}"]
    for s in document["sentences"]:
        paths.append(f"/sets/{code}/media/{s['photo']['id']}")
    return paths


# Each connection asks for the paths in turn, starting at a place of its own.
LUA = r"""
local paths = {}
local counter = 0
function init(args)
  for i = 1, #args do paths[i] = args[i] end
  counter = math.random(#paths)
end
function request()
  counter = counter % #paths + 1
  return wrk.format("GET", paths[counter])
end
function done(summary, latency, requests)
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write +
                 summary.errors.status + summary.errors.timeout
  io.write(string.format("FIGURES %.0f %.2f %.2f %d %.1f\n", summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, errors, summary.bytes / (summary.duration / 1e6) / 1e6))
end
"""
with open(os.path.join(work, "paths.lua"), "w") as f:
    f.write(LUA)


def load(ports, paths):
    """rps (summed), p50 and p99 (the slower wrk's), errors, MB/s over one run on the ports."""
    each = connections // len(ports)
    runs = [subprocess.Popen(["wrk", "-t", str(min(4, each)), "-c", str(each), "-d", f"{seconds}s",
                              "--timeout", "10s", "-s", os.path.join(work, "paths.lua"),
                              f"http://127.0.0.1:{port}", "--", *paths],
                             stdout=subprocess.PIPE, text=True) for port in ports]
    figures = []
    for run in runs:
        out, _ = run.communicate()
        line = next(l for l in out.splitlines() if l.startswith("FIGURES"))
        figures.append([float(x) for x in line.split()[1:]])
    return (sum(f[0] for f in figures), max(f[1] for f in figures), max(f[2] for f in figures),
            int(sum(f[3] for f in figures)), sum(f[4] for f in figures))


def row(case, figures):
    rps, p50, p99, errors, mbps = figures
    print(f"{case:50} {rps:9.0f} {p50:8.2f} {p99:8.2f} {mbps:8.1f} {errors:7d}", flush=True)


def postgres():
    """A cluster of our own in the work folder; its address, or None without PostgreSQL."""
    bins = sorted(glob.glob("/usr/lib/postgresql/*/bin"))
    if not bins:
        return None
    pg_bin, data = bins[-1], os.path.join(work, "pg")
    as_pg = ["runuser", "-u", "postgres", "--"] if os.getuid() == 0 else []
    os.makedirs(data)
    if os.getuid() == 0:
        shutil.chown(work, "postgres")
        shutil.chown(data, "postgres")
    port = free_port()
    subprocess.run(as_pg + [f"{pg_bin}/initdb", "-D", data, "-U", "tavora", "--auth=trust", "-E", "UTF8",
                            "--no-locale"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(as_pg + [f"{pg_bin}/pg_ctl", "-D", data, "-l", os.path.join(work, "pg.log"), "-w", "-o",
                            f"-p {port} -k {work} -c listen_addresses=127.0.0.1 -c max_connections=200",
                            "start"], check=True, stdout=subprocess.DEVNULL)
    postgres.stop = lambda: subprocess.run(as_pg + [f"{pg_bin}/pg_ctl", "-D", data, "-m", "immediate", "stop"],
                                           stdout=subprocess.DEVNULL)
    url = f"postgresql://tavora@127.0.0.1:{port}"
    subprocess.run(["psql", "-q", f"{url}/postgres", "-c", "CREATE DATABASE bench"], check=True)
    return url + "/bench"


try:
    print(f"{'case':50} {'rps':>9} {'p50_ms':>8} {'p99_ms':>8} {'MB/s':>8} {'errors':>7}")
    row(f"hello world, {connections} conns", load([start(hello_bin, str(free_port()))], ["/"]))
    stop_all()
    port = start(server_bin, "--listen", "127.0.0.1:0", "--db", os.path.join(work, "accounts.db"))
    paths = publish_set(port)
    row("catalogue (GetAllMessageList), SQLite",
        load([port], ["/Product/Vorlo-StaticApps/VorloStaticApps.asmx/GetAllMessageList?ProductID=18"]))
    row("set document alone, SQLite", load([port], paths[:1]))
    row("set with its 30 pictures, SQLite", load([port], paths))
    stop_all()
    url = postgres()
    if url is None:
        print("ClassSetFetchBench: no PostgreSQL here; its rows are left out", file=sys.stderr)
    else:
        port = start(server_bin, "--listen", "127.0.0.1:0", "--db", url)
        pg_paths = publish_set(port)
        one = load([port], pg_paths)
        row("set with its 30 pictures, PostgreSQL, 1 instance", one)
        second = start(server_bin, "--listen", "127.0.0.1:0", "--db", url)
        two = load([port, second], pg_paths)
        row("set with its 30 pictures, PostgreSQL, 2 instances", two)
        print(f"two instances serve {two[0] / one[0]:.2f}x one")
        stop_all()
        postgres.stop()
finally:
    stop_all()
    shutil.rmtree(work, ignore_errors=True)
