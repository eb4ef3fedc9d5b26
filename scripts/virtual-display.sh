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

display_answers() { xdpyinfo >/dev/null 2>&1; }
window_manager_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }

virtual_display_failed() {
    echo "virtual display: $1" >&2
    tail -n 20 "$2" >&2 2>/dev/null || true
    return 1
}

start_virtual_display() {
    local size=$1 logs=$2 display=${3:-}
    if [ -n "$display" ]; then
        Xvfb "$display" -screen 0 "$size" -nolisten tcp >"$logs/xvfb.log" 2>&1 &
        virtual_display_pids=($!)
    else
        # Xvfb writes the number of the display it took once it is ready for clients.
        Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
        virtual_display_pids=($!)
        poll_until 100 test -s "$logs/display"
        display=:$(cat "$logs/display")
    fi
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
    [ -n "${virtual_runtime_dir:-}" ] && rm -rf "$virtual_runtime_dir"
    return 0
}
