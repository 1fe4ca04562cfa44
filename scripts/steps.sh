# Sourced by scripts/test and scripts/fuzz: one line per step on the terminal,
# the step's whole output in build/logs/<step>.log, and on a failure the tail
# of that log, so that a CI log says plainly what failed and stays short.
#
#   step NAME COMMAND...   runs COMMAND, prints "NAME ... ok (N s)" or the failure
#   step_note TEXT         the text after "ok" on the next step's line (set by summarisers)
#
# VELMORA_CI_VERBOSE=1 shows every step's output as it comes, as well.

logs_dir=${VELMORA_LOGS_DIR:-build/logs}
mkdir -p "$logs_dir"
step_tail_lines=${VELMORA_CI_TAIL_LINES:-60}

# How a step's log says more than ok: a function name, called with the log's path, that prints one short text.
step_summary=""

_step_line() {
  # name, verdict, seconds, note
  local note=${4:+: $4}
  printf '%-24s %s (%d s)%s\n' "$1" "$2" "$3" "$note"
}

step() {
  local name=$1
  shift
  local log="$logs_dir/$name.log"
  local start=$SECONDS status=0
  if [[ ${VELMORA_CI_VERBOSE:-0} == 1 ]]; then
    "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
  else
    "$@" >"$log" 2>&1 || status=$?
  fi
  local took=$((SECONDS - start)) note=""
  if [[ -n $step_summary ]]; then note=$("$step_summary" "$log" "$status"); fi
  step_summary=""
  if [[ $status -eq 0 ]]; then
    _step_line "$name" ok "$took" "$note"
    return 0
  fi
  _step_line "$name" "FAILED, status $status" "$took" "${note:-see $log}"
  if [[ ${VELMORA_CI_VERBOSE:-0} != 1 ]]; then
    echo "---- last $step_tail_lines lines of $log"
    tail -n "$step_tail_lines" "$log"
    echo "----"
  fi
  return "$status"
}
