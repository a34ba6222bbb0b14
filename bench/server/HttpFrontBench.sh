#!/usr/bin/env bash
# The servers' HTTP front end under load, beside a hello world of the same HTTP stack, in one
# run: requests a second, p50 and p99 from wrk at 50 and 200 connections, then a normal request
# timed while hundreds of slow or idle connections are open.
#
#   HttpFrontBench.sh HELLO ACCOUNT_SERVER SCORE_SERVER PROBE [OTHER_HELLO]
#
# HELLO (given a port, 0) is a hello world of the servers' own HTTP stack, the base of every ratio; OTHER_HELLO,
# when given, is shown beside it for comparison. Last, sign-ins at 50 and 200 connections:
# logins a second and the account server's peak memory.
#
# BENCH_SECONDS (default 4) sets each wrk run's length; BENCH_SLOW (default 1000) the number of
# slow and idle connections; BENCH_CROWD (default 10000) the crowd from one address that the
# per-client share holds back; BENCH_BEFORE_SCORE, when set, a score server of the tree before
# the access log was bounded, whose log under the same flood is shown beside.
set -euo pipefail
hello=${1:?usage: HttpFrontBench.sh HELLO ACCOUNT_SERVER SCORE_SERVER PROBE [OTHER_HELLO]}
account=${2:?} score=${3:?} probe=${4:?} other_hello=${5:-}
seconds=${BENCH_SECONDS:-4}
slow=${BENCH_SLOW:-1000}

if ! command -v wrk >/dev/null; then
  echo "HttpFrontBench: wrk is not installed (scripts/bootstrap installs it)" >&2
  exit 1
fi
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a server; sets started_port once it says it is listening. Its standard error (the
# access log) goes to $start_log when that is set.
start() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>"${start_log:-/dev/null}" &
  pids+=($!)
  for _ in $(seq 100); do
    if grep -q "listening on" "$work/$name.out" 2>/dev/null; then
      started_port=$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$work/$name.out" | head -1)
      return
    fi
    sleep 0.1
  done
  echo "HttpFrontBench: $name did not start" >&2
  exit 1
}

# One GET on a connection of its own, its reply thrown away.
get_once() {
  exec 3<>"/dev/tcp/127.0.0.1/$1"
  printf 'GET %s HTTP/1.1\r\nHost: bench\r\nConnection: close\r\n\r\n' "$2" >&3
  cat <&3 >/dev/null
  exec 3>&-
}

start hello "$hello" 0
hello_port=$started_port
other_port=
if [[ -n $other_hello ]]; then
  start other-hello "$other_hello"
  other_port=$started_port
fi
start account "$account" --listen 127.0.0.1:0 --db "$work/accounts.db"
account_port=$started_port
start score "$score" --listen 127.0.0.1:0 --db "$work/scores.db"
score_port=$started_port

methods=/Product/Vorlo-StaticApps/VorloStaticApps.asmx
declare -A targets=(
  [hello]="http://127.0.0.1:$hello_port/hello"
  [score-health]="http://127.0.0.1:$score_port/health"
  [score-report]="http://127.0.0.1:$score_port/Save_Game_Score.aspx?gamename=g&levelsequence=1&difficulty=1&score=3&totalscore=5&hardwareaddress=null&timetaken=9&livesused=0&os=Linux"
  [messages]="http://127.0.0.1:$account_port$methods/GetAllMessageList?ProductID=18"
  [session-report]="http://127.0.0.1:$account_port$methods/AddSessionDetails?DeviceToken=d&UserId=1&ProductId=18&GetScore=3&TotalScore=5&PlayedDate=1-1-2026&SessionLength=9"
)
order=(hello score-health messages score-report session-report)
if [[ -n $other_port ]]; then
  targets[other-hello]="http://127.0.0.1:$other_port/hello"
  order=(hello other-hello score-health messages score-report session-report)
fi

# "requests/s p50 p99" of one wrk run.
measure() {
  wrk -t 4 -c "$1" -d "${seconds}s" --timeout 30s --latency "$2" 2>/dev/null | awk '
    /^ +50%/ {p50=$2} /^ +99%/ {p99=$2} /^Requests\/sec:/ {rps=$2}
    /Non-2xx/ {bad=$NF}
    END {printf "%s %s %s %s\n", rps, p50, p99, (bad == "" ? 0 : bad)}'
}

for connections in 50 200; do
  echo "-- wrk, $connections connections, ${seconds} s each"
  printf '%-16s %12s %10s %10s %9s %8s\n' target "requests/s" p50 p99 "vs hello" non-2xx
  hello_rps=
  for name in "${order[@]}"; do
    read -r rps p50 p99 bad < <(measure "$connections" "${targets[$name]}")
    [[ -n $hello_rps ]] || hello_rps=$rps
    ratio=$(awk -v a="$rps" -v b="$hello_rps" 'BEGIN {printf "%.1f%%", (b > 0 ? 100 * a / b : 0)}')
    printf '%-16s %12s %10s %10s %9s %8s\n' "$name" "$rps" "$p50" "$p99" "$ratio" "$bad"
  done
done

echo "-- a normal request while $slow connections are slow or idle"
for mode in none slow idle; do
  printf '%-13s ' hello
  "$probe" "$hello_port" "$slow" "$mode" /hello
  printf '%-13s ' score-server
  "$probe" "$score_port" "$slow" "$mode" /health
done

# Bytes of access log a second while wrk sends one target over and over, and per request.
log_flood() {
  local name=$1 server=$2 target=$3
  start_log="$work/flood-$name.log" start "flood-$name" "$server" --listen 127.0.0.1:0 \
    --db "$work/flood-$name.db"
  local port=$started_port pid=${pids[-1]}
  local before bytes
  before=$(stat -c %s "$work/flood-$name.log")
  read -r rps _ _ _ < <(measure 50 "http://127.0.0.1:$port$target")
  bytes=$(($(stat -c %s "$work/flood-$name.log") - before))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v b="$bytes" -v s="$seconds" -v r="$rps" 'BEGIN {
    printf "%-22s %12.0f %14.1f %12.0f\n", n, r, b / s / 1e6, (r > 0 ? b / (r * s) : 0) }'
}

flood_query=$(head -c 8000 /dev/zero | tr '\0' 'q')
echo "-- access log under a flood of 8 KB query strings to /health, 50 connections, ${seconds} s"
printf '%-22s %12s %14s %12s\n' case "requests/s" "log MB/s" "bytes/line"
log_flood plain-health "$score" /health
log_flood flood "$score" "/health?q=$flood_query"
if [[ -n ${BENCH_BEFORE_SCORE:-} ]]; then
  log_flood flood-before "$BENCH_BEFORE_SCORE" "/health?q=$flood_query"
fi

crowd=${BENCH_CROWD:-10000}
echo "-- a normal request from 127.0.0.2 while $crowd connections from 127.0.0.1 are slow and idle"
echo "   (mixed: held open; insist: each one the server closes is opened again at once)"
for mode in none mixed insist; do
  printf '%-13s ' score-server
  "$probe" "$score_port" "$crowd" "$mode" /health 127.0.0.2
  sleep 11  # the crowd's slow connections reach their request time-out
done

echo "-- sign-ins (one name, the right password) at 50 and 200 connections, ${seconds} s each"
printf '%-12s %12s %10s %10s %14s\n' connections "logins/s" p50 p99 "peak memory"
for connections in 50 200; do
  start "account-$connections" "$account" --listen 127.0.0.1:0 --db "$work/logins-$connections.db"
  port=$started_port
  pid=${pids[-1]}
  get_once "$port" "$methods/UserRegistration?UserName=mia&EmailId=&Password=sun%26moon42&RoleID=6&ProfileImagePath=&ProductID=18"
  read -r rps p50 p99 _ < <(measure "$connections" \
    "http://127.0.0.1:$port$methods/LoginUser?UserName=mia&Password=sun%26moon42")
  peak=$(awk '/^VmHWM:/ {printf "%.0f MiB", $2 / 1024}' "/proc/$pid/status")
  printf '%-12s %12s %10s %10s %14s\n' "$connections" "$rps" "$p50" "$p99" "$peak"
  kill "$pid"
  wait "$pid" 2>/dev/null || true  # its drain must not overlap the next run
done
