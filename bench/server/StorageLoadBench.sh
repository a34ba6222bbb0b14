#!/usr/bin/env bash
# Whole-process load figures for the servers, measured side by side in one run with wrk:
# a cpp-httplib hello world, the score report (Save_Game_Score) and the session-details report
# (AddSessionDetails) on SQLite, and the same on PostgreSQL with one and with two instances, at
# 50 and 200 connections. Prints requests a second, p50 and p99, and the rows written against
# the "saved" replies received. Nothing is asserted; see docs/servers.md for the figures.
#
#   bench/server/StorageLoadBench.sh [BUILD_DIR] [SECONDS]     (default build/release, 5 s a run)
#
# Each run is made twice: with keep-alive (as the app's HTTP client does), and with
# "Connection: close" (a new connection for every request); BENCH_MODES=keep-alive (or close)
# makes only one of them.
set -euo pipefail
build=${1:-build/release}
seconds=${2:-5}
server_bin="$build/server"
hello_bin="$build/bench/server/tavora_hello_server"
for b in "$server_bin/tavora-server" "$server_bin/tavora-score-server" "$hello_bin"; do
  [[ -x $b ]] || { echo "StorageLoadBench: $b is missing; build first (make bench builds build/release)" >&2; exit 1; }
done
command -v wrk >/dev/null || { echo "StorageLoadBench: wrk is missing (scripts/bootstrap installs it)" >&2; exit 1; }

work=$(mktemp -d /tmp/tavora-http-load-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [[ -n ${pg_data:-} ]] && as_pg "$pg_bin/pg_ctl" -D "$pg_data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# Starts a server and sets $port once it is listening. (Not run in $(...): the server's pid must
# reach this shell's list, so that it is stopped.)
start() {
  port=$(free_port)
  # The access log (standard error) goes to a file, as a real deployment keeps it.
  "$@" --listen "127.0.0.1:$port" >"$work/out.$port" 2>"$work/log.$port" &
  pids+=($!)
  for _ in $(seq 600); do grep -q "listening on" "$work/out.$port" 2>/dev/null && return; sleep 0.05; done
  echo "StorageLoadBench: $1 did not start:" >&2; tail -5 "$work/log.$port" >&2; exit 1
}
start_hello() {
  port=$(free_port)
  "$hello_bin" "$port" >"$work/out.$port" 2>&1 &
  pids+=($!)
  for _ in $(seq 600); do grep -q "listening on" "$work/out.$port" 2>/dev/null && return; sleep 0.05; done
  echo "StorageLoadBench: the hello world did not start" >&2; exit 1
}
stop_all() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; pids=(); }

# The wrk script: one request target, the count of replies holding the marker, and a line of
# figures at the end.
cat >"$work/count.lua" <<'LUA'
local threads = {}
function setup(thread) table.insert(threads, thread) end
function init(args)
  marker = args[1]
  saved = 0
  if args[2] == "close" then wrk.headers["Connection"] = "close" end
end
function response(status, headers, body)
  if marker ~= "-" and body:find(marker, 1, true) then saved = saved + 1 end
end
function done(summary, latency, requests)
  local total = 0
  for _, t in ipairs(threads) do total = total + t:get("saved") end
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write +
                 summary.errors.status + summary.errors.timeout
  io.write(string.format("FIGURES %d %.0f %.2f %.2f %d %d\n", summary.requests,
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, total, errors))
end
LUA

score_path='/Save_Game_Score.aspx?os=android&gamename=Tavora&levelsequence=1&difficulty=1&score=3&totalscore=30&hardwareaddress=null&timetaken=99&livesused=0'
session_path='/Product/Vorlo-StaticApps/VorloStaticApps.asmx/AddSessionDetails?DeviceToken=bench&UserId=1&ProductId=18&GetScore=12&TotalScore=30&PlayedDate=3-7-2026&SessionLength=00:41'

# wrk against one or more ports, connections split between them; prints rps p50 p99 replies errors.
load() {
  local connections=$1 path=$2 marker=$3 mode=$4; shift 4
  local ports=("$@") n=$# outs=() wrks=()
  local each=$((connections / n))
  for p in "${ports[@]}"; do
    wrk -t "$(( each < 4 ? each : 4 ))" -c "$each" -d "${seconds}s" --timeout 10s -s "$work/count.lua" \
      "http://127.0.0.1:$p$path" -- "$marker" "$mode" >"$work/wrk.$p" 2>&1 &
    wrks+=($!)
    outs+=("$work/wrk.$p")
  done
  for w in "${wrks[@]}"; do wait "$w" || true; done
  awk '/^FIGURES/ { rq += $2; rps += $3; if ($4 > p50) p50 = $4; if ($5 > p99) p99 = $5; saved += $6; err += $7 }
       END { printf "%d %.2f %.2f %d %d\n", rps, p50, p99, saved, err }' "${outs[@]}"
}

sqlite_rows() { python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('SELECT count(*) FROM ' + sys.argv[2]).fetchone()[0])" "$1" "$2"; }
pg_rows() { psql -qtA "$1" -c "SELECT count(*) FROM $2"; }

# PostgreSQL: a cluster of our own in the work folder (as the postgres user under root).
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
as_pg() { if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi; }
pg_url=
if [[ -x ${pg_bin:-}/initdb ]]; then
  pg_data="$work/pg"
  mkdir -p "$pg_data"; [[ $(id -u) -eq 0 ]] && chown postgres "$work" "$pg_data"
  pg_port=$(free_port)
  as_pg "$pg_bin/initdb" -D "$pg_data" -U tavora --auth=trust -E UTF8 --no-locale >/dev/null
  as_pg "$pg_bin/pg_ctl" -D "$pg_data" -l "$work/pg.log" -w \
    -o "-p $pg_port -k $work -c listen_addresses=127.0.0.1 -c max_connections=200" start >/dev/null
  pg_url="postgresql://tavora@127.0.0.1:$pg_port"
  psql -q "$pg_url/postgres" -c "CREATE DATABASE bench" >/dev/null
  pg_url="$pg_url/bench"
else
  echo "StorageLoadBench: no PostgreSQL here; its rows are left out" >&2
fi

printf '%-34s %5s %-10s %8s %8s %8s %8s %8s %6s\n' case conns mode rps p50_ms p99_ms replies rows errors
row() { printf '%-34s %5s %-10s %8s %8s %8s %8s %8s %6s\n' "$@"; }

for mode in ${BENCH_MODES:-keep-alive close}; do
  for c in 50 200; do
    start_hello
    read -r rps p50 p99 _ err < <(load "$c" / - "$mode" "$port")
    row "hello world" "$c" "$mode" "$rps" "$p50" "$p99" - - "$err"
    stop_all

    for store in sqlite pg1 pg2; do
      [[ $store != sqlite && -z $pg_url ]] && continue
      if [[ $store == sqlite ]]; then
        score_db="$work/scores-$mode-$c.db"; account_db="$work/accounts-$mode-$c.db"
        rows() { sqlite_rows "$1" "$2"; }
      else
        score_db=$pg_url; account_db=$pg_url
        rows() { pg_rows "$1" "$2"; }
      fi
      instances=1; [[ $store == pg2 ]] && instances=2
      for what in score session; do
        ports=()
        for _ in $(seq $instances); do
          if [[ $what == score ]]; then start "$server_bin/tavora-score-server" --db "$score_db"
          else start "$server_bin/tavora-server" --db "$account_db"; fi
          ports+=("$port")
        done
        if [[ $what == score ]]; then db=$score_db table=scores path=$score_path marker='status=saved'
        else db=$account_db table=sessions path=$session_path marker='<SessionId>'; fi
        before=$(rows "$db" "$table")
        read -r rps p50 p99 saved err < <(load "$c" "$path" "$marker" "$mode" "${ports[@]}")
        stop_all
        after=$(rows "$db" "$table")
        row "$what report, $store" "$c" "$mode" "$rps" "$p50" "$p99" "$saved" "$((after - before))" "$err"
      done
    done
  done
done
