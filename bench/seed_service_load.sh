#!/usr/bin/env bash
# Load on the seed service, on loopback only: pebblestorm-seeds over SQLite in a temporary folder
# with a throwaway certificate, then for 1, 4 and 16 client connections (one process each, with
# keep-alive) SECONDS seconds (default 5, at most 60) of POST /generate with new seeds, then as
# long of GET /s/ID of the stored ones. Prints requests per second and p50/p99 latency per run
# beside the goal (2,000 requests/s, p99 at most 20 ms, for SQLite). With POSTGRES_URL set
# (postgresql://USER@127.0.0.1:PORT/NAME, a database on this machine) the same runs follow on
# PostgreSQL. The clients are python3, so at 16
# connections the figure may be the clients' limit; it is a measurement, not a test. BUILD_DIR
# picks the build (default build).
set -euo pipefail
source "$(dirname "$0")/build_tools.sh"
seconds="${SECONDS_PER_RUN:-5}"
[ "$seconds" -ge 1 ] && [ "$seconds" -le 60 ] || { echo "SECONDS_PER_RUN must be 1 to 60" >&2; exit 2; }
for tool in "$seeds" openssl python3; do
  command -v "$tool" >/dev/null || [ -x "$tool" ] || { echo "missing $tool (build first)" >&2; exit 1; }
done

work="$(mktemp -d "${BENCH_DIR:-/tmp}/pebble-seeds-XXXXXX")"
service_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -subj /CN=127.0.0.1 \
  -days 1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null
# Starts the service over the store its arguments name and sets `port`. The rate limit is for
# clients on the network; the bench is one address asking as fast as it can.
start_service() {
  if [ -n "$service_pid" ]; then kill "$service_pid"; wait "$service_pid" || true; fi
  : >"$work/out"
  "$seeds" --listen 127.0.0.1:0 --cert "$work/cert.pem" --key "$work/key.pem" --rate 1000000000 "$@" \
    >"$work/out" 2>"$work/err" &
  service_pid=$!
  for _ in $(seq 100); do grep -q "listening on" "$work/out" && break; sleep 0.05; done
  port="$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/out")"
  [ -n "$port" ] || { echo "the service did not start:" >&2; cat "$work/err" >&2; exit 1; }
}

load() {
python3 - "$port" "$work/cert.pem" "$seconds" "$1" <<'PY'
import http.client, json, multiprocessing, ssl, statistics, sys, time

port, ca, seconds, store = int(sys.argv[1]), sys.argv[2], float(sys.argv[3]), sys.argv[4]
COMMANDS = "|hitbox_damage [%10] 1:30|"

def client(kind, number, links, results):
    context = ssl.create_default_context(cafile=ca)
    connection = http.client.HTTPSConnection("127.0.0.1", port, context=context)
    latencies, made, i = [], [], 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        start = time.perf_counter()
        if kind == "POST":
            body = json.dumps({"seed": "bench-%f-%d-%d" % (time.time(), number, i), "flags": COMMANDS})
            connection.request("POST", "/generate", body, {"Content-Type": "application/json"})
        else:
            connection.request("GET", links[i % len(links)])
        reply = connection.getresponse()
        text = reply.read()
        latencies.append(time.perf_counter() - start)
        if reply.status != 200:
            print("%s answered %d: %s" % (kind, reply.status, text[:200]), file=sys.stderr)
            break
        if kind == "POST":
            made.append(text.decode().split(str(port), 1)[1])
        i += 1
    results.put((latencies, made))

def run(kind, connections, links):
    results = multiprocessing.Queue()
    workers = [multiprocessing.Process(target=client, args=(kind, n, links, results)) for n in range(connections)]
    for worker in workers: worker.start()
    gathered = [results.get() for _ in workers]
    for worker in workers: worker.join()
    latencies = sorted(l for part in gathered for l in part[0])
    made = [link for part in gathered for link in part[1]]
    p50 = latencies[len(latencies) // 2] * 1000
    p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))] * 1000
    print("%-10s %-4s %2d connections: %7.0f requests/s  p50 %6.2f ms  p99 %6.2f ms  (%d requests)"
          % (store, kind, connections, len(latencies) / seconds, p50, p99, len(latencies)))
    return made

for connections in (1, 4, 16):
    links = run("POST", connections, [])
    run("GET", connections, links)
PY
}

echo "goal: >= 2000 requests/s with p99 <= 20 ms (SQLite)"
start_service --data "$work/data"
load sqlite
if [ -n "${POSTGRES_URL:-}" ]; then
  start_service --database "$POSTGRES_URL"
  load postgresql
fi
