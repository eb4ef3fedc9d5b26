# shellcheck shell=bash
# Sourced by scripts/test and scripts/test-other-servers (bash).
#
#   timed LABEL COMMAND [ARGUMENT...]
#
# Runs the command and then prints "== LABEL: N s", the seconds it took: what each part of a test
# run costs.
timed() {
    local label=$1 started
    shift
    started=$(date +%s)
    "$@"
    echo "== $label: $(($(date +%s) - started)) s"
}
