#!/usr/bin/env bash
# A storm of right-password sign-ins (200 connections, one name) against the account server,
# and, meanwhile, /health and the message catalogue from 10 other connections: their p50 and
# p99 beside the same requests on the idle server, the storm's own replies, and the server's
# peak memory. Twice: tavora-server as it is (its sign-in limits answer most of the storm), and
# the same server with those limits lifted (tavora_storm_server), where every sign-in of the
# storm is a password check on the queue.
#
#   SignInStormBench.sh ACCOUNT_SERVER STORM_SERVER
#
# BENCH_SECONDS (default 5) sets the length of each measurement. Peak memory is the server's
# VmHWM over the whole run.
set -euo pipefail
account=${1:?usage: SignInStormBench.sh ACCOUNT_SERVER STORM_SERVER}
storm_server=${2:?}
seconds=${BENCH_SECONDS:-5}

if ! command -v wrk >/dev/null; then
  echo "SignInStormBench: wrk is not installed (scripts/bootstrap installs it)" >&2
  exit 1
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do
    if grep -q "listening on" "$work/$name.out" 2>/dev/null; then
      started_port=$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$work/$name.out" | head -1)
      return
    fi
    sleep 0.1
  done
  echo "SignInStormBench: $name did not start" >&2
  exit 1
}

get_once() {
  exec 3<>"/dev/tcp/127.0.0.1/$1"
  printf 'GET %s HTTP/1.1\r\nHost: bench\r\nConnection: close\r\n\r\n' "$2" >&3
  cat <&3 >/dev/null
  exec 3>&-
}

# "requests/s p50 p99 non-2xx" of one wrk run: connections, seconds, address.
measure() {
  wrk -t 2 -c "$1" -d "$2s" --timeout 30s --latency "$3" 2>/dev/null | awk '
    /^ +50%/ {p50=$2} /^ +99%/ {p99=$2} /^Requests\/sec:/ {rps=$2}
    /Non-2xx/ {bad=$NF}
    END {printf "%s %s %s %s\n", rps, p50, p99, (bad == "" ? 0 : bad)}'
}

methods=/Product/Vorlo-StaticApps/VorloStaticApps.asmx
row() { printf '%-22s %-10s %12s %10s %10s\n' "$@"; }

for server in tavora-server tavora_storm_server; do
  binary=$account
  [[ $server == tavora-server ]] || binary=$storm_server
  start "$server" "$binary" --listen 127.0.0.1:0 --db "$work/$server.db"
  port=$started_port
  pid=${pids[-1]}
  base="http://127.0.0.1:$port"
  get_once "$port" "$methods/UserRegistration?UserName=mia&EmailId=&Password=sun%26moon42&RoleID=6&ProfileImagePath=&ProductID=18"
  echo "-- $server: /health and the catalogue side by side (10 connections each, ${seconds} s), idle,"
  echo "   then in the storm's first and second ${seconds} s"
  row request server "requests/s" p50 p99
  phases=(idle storm-first storm-second)
  for phase in "${phases[@]}"; do
    if [[ $phase == storm-first ]]; then
      wrk -t 4 -c 200 -d "$((2 * seconds + 2))s" --timeout 30s --latency \
        "$base$methods/LoginUser?UserName=mia&Password=sun%26moon42" >"$work/storm.txt" 2>&1 &
      storm=$!
      sleep 0.5
    fi
    measure 10 "$seconds" "$base/health" >"$work/health.txt" &
    health=$!
    measure 10 "$seconds" "$base$methods/GetAllMessageList?ProductID=18" >"$work/catalogue.txt"
    wait "$health"
    read -r rps p50 p99 _ <"$work/health.txt"
    row /health "$phase" "$rps" "$p50" "$p99"
    read -r rps p50 p99 _ <"$work/catalogue.txt"
    row catalogue "$phase" "$rps" "$p50" "$p99"
  done
  wait "$storm"
  peak=$(awk '/^VmHWM:/ {printf "%.0f MiB", $2 / 1024}' "/proc/$pid/status")
  # Right sign-ins are recorded in their windows: the storm's checks that found the password.
  checked=$(sqlite3 "$work/$server.db" "SELECT count(*) FROM request_events WHERE action = 'sign-in' AND scope_key = 'name mia'" 2>/dev/null || echo "?")
  awk -v peak="$peak" -v checked="$checked" '
    /^ +50%/ {p50=$2} /^ +99%/ {p99=$2} /^Requests\/sec:/ {rps=$2} /requests in/ {total=$1}
    END {printf "   the storm: %s replies (%s a second, p50 %s, p99 %s), %s of them checked sign-ins; peak memory %s\n", total, rps, p50, p99, checked, peak}' \
    "$work/storm.txt"
  get_once "$port" "$methods/LoginUser?UserName=mia&Password=sun%26moon42"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
