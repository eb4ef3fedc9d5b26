# Sourced by the scripts that show the tool without a real display (bash).
#
#   start_virtual_display DISPLAY SIZE LOG_DIR
#
# Starts Xvfb on DISPLAY (for example :57) with a screen of SIZE (for example 1024x768x24) and the
# openbox window manager on it, so that the windows have their title bars and close boxes as on a
# desktop. Exports DISPLAY, and a private XDG_RUNTIME_DIR where none is set. Their processes and
# the runtime folder go with stop_virtual_display (the caller's EXIT trap).

start_virtual_display() {
    local display=$1 size=$2 logs=$3
    export DISPLAY=$display
    Xvfb "$DISPLAY" -screen 0 "$size" -nolisten tcp >"$logs/xvfb.log" 2>&1 &
    virtual_display_pids=($!)
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        # mktemp -d makes it 0700, as the XDG base directory rules ask of it.
        XDG_RUNTIME_DIR=$(mktemp -d /tmp/tavrik-runtime.XXXXXX)
        export XDG_RUNTIME_DIR
        virtual_runtime_dir=$XDG_RUNTIME_DIR
    fi
    openbox --sm-disable >"$logs/openbox.log" 2>&1 &
    virtual_display_pids+=($!)
    # The window manager is ready once it announces what it supports.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && return 0
        sleep 0.1
    done
    echo "virtual display: the window manager did not start; see $logs/openbox.log" >&2
    return 1
}

stop_virtual_display() {
    kill "${virtual_display_pids[@]}" 2>/dev/null || true
    [ -n "${virtual_runtime_dir:-}" ] && rm -rf "$virtual_runtime_dir"
    return 0
}
