# shellcheck shell=bash
# Sourced by scripts/test (bash): the parts of a run that go on in the background, each leading a
# session, and so a process group, of its own, so that a run that stops early (a failing part,
# SIGTERM, Ctrl-C) ends each with everything it started, by the group it recorded.
#
#   start_part NAME LOG_DIR COMMAND...        starts COMMAND; its output goes to LOG_DIR/NAME.out
#                                             and LOG_DIR/NAME.err, its exit status, once it has
#                                             ended, to LOG_DIR/NAME.status
#   start_part_at_lowest_priority NAME LOG_DIR COMMAND...
#                                             the same at the lowest priority (below)
#   raise_part_to_normal_priority NAME        a part started at the lowest priority back at the
#                                             normal one
#   wait_for_part NAME                        raises it to the normal priority (the run waits for
#                                             it now: it is not left to the scraps of a machine
#                                             that others keep busy), waits for it and returns its
#                                             status; it is no longer the run's to end
#   part_failed NAME                          whether it has ended already, and failed: the run
#                                             need not wait for the other parts to say so
#   end_parts                                 ends every part still the run's (the EXIT trap)
#
# Each is started as a simple command in the background, so that the pid bash records ($!) is the
# one that calls setsid(): the group's number. (Started through a function or a subshell, $! would
# be the subshell's, and the group a child's, which no kill by $! reaches.)

declare -A background_parts=()
declare -A background_part_logs=()

start_part() {
    local name=$1 logs=$2
    shift 2
    rm -f "$logs/$name.status"
    # shellcheck disable=SC2016 # the inner shell expands
    setsid bash -c 'status=0; "$@" || status=$?; echo "$status" >"$0"; exit "$status"' \
        "$logs/$name.status" "$@" >"$logs/$name.out" 2>"$logs/$name.err" &
    background_parts[$name]=$!
    background_part_logs[$name]=$logs
}

# A new session is also a new scheduling group (the kernel's autogroup), which the kernel weighs
# equal to the run's own however nice the processes inside are: the group is made nice too, or a
# build there would take half of the two cores from the tests and builds of the run.
start_part_at_lowest_priority() {
    local name=$1 logs=$2
    shift 2
    # shellcheck disable=SC2016 # the inner shell expands
    start_part "$name" "$logs" bash -c \
        '{ echo 19 >/proc/self/autogroup; } 2>/dev/null || true; exec nice -n 19 "$@"' "$name" "$@"
}

# The session's scheduling group back to the normal weight, and every process of the part's own
# group, the builder among them, back to nice 0: what it starts from now on runs at nice 0 too.
# (Lowering a nice needs root, as the run has; without it the part stays as it was.)
raise_part_to_normal_priority() {
    local group=${background_parts[$1]}
    { echo 0 >"/proc/$group/autogroup"; } 2>/dev/null || true
    renice -n 0 -g "$group" >/dev/null 2>&1 || true
}

wait_for_part() {
    local status=0
    raise_part_to_normal_priority "$1"
    wait "${background_parts[$1]}" || status=$?
    unset "background_parts[$1]"
    return "$status"
}

part_failed() {
    local status_file=${background_part_logs[$1]}/$1.status
    [ -s "$status_file" ] && [ "$(cat "$status_file")" != 0 ]
}

end_parts() {
    local name
    for name in "${!background_parts[@]}"; do
        kill -- "-${background_parts[$name]}" 2>/dev/null || true
    done
}
