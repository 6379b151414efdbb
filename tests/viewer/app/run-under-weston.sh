#!/bin/sh
# Runs a test program under a Wayland compositor of its own: weston with its
# headless backend on a private socket, stopped when the program ends.
set -eu
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
weston --backend=headless-backend.so --use-pixman --socket=lobex-test --width=1280 --height=1024 \
  >"$runtime/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; rm -rf "$runtime"' EXIT
tries=0
while [ ! -S "$runtime/lobex-test" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    cat "$runtime/weston.log" >&2
    echo "run-under-weston: weston did not start" >&2
    exit 1
  fi
  sleep 0.1
done
WAYLAND_DISPLAY=lobex-test QT_QPA_PLATFORM=wayland "$@"
