# Sourced by the scripts that show the tool without a real display (bash).
#
#   start_virtual_display SIZE LOG_DIR [DISPLAY]
#
# Starts Xvfb with a screen of SIZE (for example 1024x768x24), on DISPLAY (for example :57) or
# else on the first free display, and the openbox window manager on it, so that the windows have
# their title bars and close boxes as on a desktop. Exports DISPLAY, and a private XDG_RUNTIME_DIR
# where none is set. Their processes and the runtime folder go with stop_virtual_display (the
# caller's EXIT trap).

# Runs the command every tenth of a second until it succeeds, at most TRIES times.
poll_until() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The first display number from 100 on that no X server holds (lock file or socket).
free_display() {
    local number
    for number in $(seq 100 199); do
        if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
            echo ":$number"
            return 0
        fi
    done
    return 1
}

display_answers() { xdpyinfo >/dev/null 2>&1; }
window_manager_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }

virtual_display_failed() {
    echo "virtual display: $1" >&2
    tail -n 20 "$2" >&2 2>/dev/null || true
    return 1
}

start_virtual_display() {
    local size=$1 logs=$2 display=${3:-}
    if [ -z "$display" ]; then
        display=$(free_display) || { echo "virtual display: no free display number" >&2; return 1; }
    fi
    # -noreset: by default Xvfb resets when its last client leaves, and refuses the clients that
    # come meanwhile, such as the window manager right after the readiness check.
    Xvfb "$display" -screen 0 "$size" -nolisten tcp -noreset >"$logs/xvfb.log" 2>&1 &
    virtual_display_pids=($!)
    export DISPLAY=$display
    poll_until 100 display_answers \
        || { virtual_display_failed "Xvfb did not start" "$logs/xvfb.log"; return 1; }

    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        # mktemp -d makes it 0700, as the XDG base directory rules ask of it.
        XDG_RUNTIME_DIR=$(mktemp -d /tmp/tavrik-runtime.XXXXXX)
        export XDG_RUNTIME_DIR
        virtual_runtime_dir=$XDG_RUNTIME_DIR
    fi
    openbox --sm-disable >"$logs/openbox.log" 2>&1 &
    virtual_display_pids+=($!)
    # The window manager is ready once it announces what it supports.
    poll_until 200 window_manager_ready \
        || virtual_display_failed "the window manager did not start on $DISPLAY" "$logs/openbox.log"
}

stop_virtual_display() {
    kill "${virtual_display_pids[@]}" 2>/dev/null || true
    # Until Xvfb has gone, its display number, lock and socket are not free for the next one.
    wait "${virtual_display_pids[@]}" 2>/dev/null || true
    [ -n "${virtual_runtime_dir:-}" ] && rm -rf "$virtual_runtime_dir"
    return 0
}
