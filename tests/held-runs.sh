# shellcheck shell=bash
# Sourced by the tests that stop a run held half-way (a build, a make) and look at what it left.
#   wait_until COMMAND...   runs COMMAND until it succeeds: at most ten minutes, since such a test
#                           may run at the lowest priority beside builds, where a step waits long
#                           for a core, or download from a busy registry
#   group_gone GROUP        no process is left in the process group GROUP
#   pid_gone PID            the process PID has ended
wait_until() {
    local _
    for _ in $(seq 6000); do "$@" && return 0; sleep 0.1; done
    return 1
}
group_gone() { [ -z "$(pgrep -g "$1" || true)" ]; }
pid_gone() { ! kill -0 "$1" 2>/dev/null; }
