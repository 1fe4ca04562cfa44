#!/bin/sh
# Runs a client script headless against velmora-devserver on free ports, then stops the server.
#   with-devserver.sh DEVSERVER CLIENT SCRIPT [--then SCRIPT]... [--state FILE] [--check FILE] [--no-directory]
#                     [SERVER ARG...]
# --then SCRIPT  after a passing run, the client is started again on the same server and data directory with
#                that script (a player coming back)
# --state FILE   the server starts on a copy of FILE and keeps what the run changes in it
# --check FILE   after a passing run, the check (python3 for .py, else sh) is given the kept state and must pass
# --no-directory the client is given a directory server that cannot be reached (a closed port)
# The session bus is left out, so no keyring is asked.
devserver=$1 client=$2 script=$3
shift 3
state= check= directory_down= then=
while [ $# -gt 0 ]; do
  case $1 in
    --then) then="$then
$2"; shift 2 ;;
    --state) state=$2; shift 2 ;;
    --check) check=$2; shift 2 ;;
    --no-directory) directory_down=1; shift ;;
    *) break ;;
  esac
done
work=$(mktemp -d) || exit 1
if [ -n "$state" ]; then
  cp "$state" "$work/state.json" || exit 1
  set -- --state "$work/state.json" "$@"
fi
"$devserver" --port 0 --directory-port 0 "$@" >"$work/server.log" 2>&1 &
server=$!
i=0
until grep -q 'game-port=' "$work/server.log"; do
  i=$((i + 1))
  if [ $i -gt 600 ] || ! kill -0 $server 2>/dev/null; then cat "$work/server.log"; kill $server 2>/dev/null; exit 1; fi
  sleep 0.05
done
game=$(sed -n 's/.*game-port=\([0-9]*\).*/\1/p' "$work/server.log")
directory=$(sed -n 's/.*directory-port=\([0-9]*\).*/\1/p' "$work/server.log")
[ -n "$directory_down" ] && directory=1
run_client() {
  env -u DBUS_SESSION_BUS_ADDRESS VELMORA_PLATFORM=0 VELMORA_DATA_DIR="$work/data" \
      VELMORA_GAME_SERVER=127.0.0.1:$game VELMORA_DIRECTORY_SERVER=127.0.0.1:$directory \
      "$client" --headless --script "$1"
}
run_client "$script"
status=$?
# One script path a line (paths may hold blanks).
old_ifs=$IFS
IFS='
'
for next in $then; do
  [ $status -eq 0 ] || break
  run_client "$next"
  status=$?
done
IFS=$old_ifs
kill $server
wait $server
if [ $status -eq 0 ] && [ -n "$check" ]; then
  case $check in
    *.py) python3 "$check" "$work/state.json" || status=1 ;;
    *) sh "$check" "$work/state.json" || status=1 ;;
  esac
fi
rm -rf "$work"
exit $status
