# shellcheck shell=bash
# Sourced by the scripts that show the tool without a real display (bash).
#
#   start_virtual_display SIZE LOG_DIR
#
# Starts Xvfb with a screen of SIZE (for example 1024x768x24) on the first display number it can
# take itself, open only to holders of a cookie made for this run, and checks that the display is
# that Xvfb's before anything is shown on it. Then starts the openbox window manager on it, with
# title bars and close boxes but nothing that starts a program (scripts/window-manager). Exports
# DISPLAY, XAUTHORITY and a private XDG_RUNTIME_DIR where none is set.
#
#   start_vnc_server OWNER LOG_DIR
#
# Offers the virtual display over VNC on a Unix socket, vnc_socket, in a folder that only the user
# OWNER can enter; nothing listens on TCP.
#
# visible_window TITLE and wait_window TITLE find a window by its title (a regular expression);
# click_main_window_button clicks one of the main window's two buttons; splash_drawn FILE tells
# whether the splash's panel is on the screen.
#
# On failure each start says what did not come up and returns 1. Their processes and folders go with
# stop_virtual_display (the caller's EXIT trap).

virtual_display_config=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/window-manager
virtual_display_pids=()
virtual_display_dirs=()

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

# The first visible window whose title matches, if any. A search may fail when a window goes
# away while it looks: it is simply asked again.
visible_window() {
    local found
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$found" ] && echo "$found"
}
# The same, waiting up to ten seconds for it.
wait_window() { poll_until 100 visible_window "$1"; }
# Facts of the tool's windows, from the file the build writes (window-facts.txt in the build
# folder, made by ui/WindowFacts.cpp from the windows' own headers): the one named
# by TAVRIK_WINDOW_FACTS, else build/'s. Read line by line, never run: only these names are taken.
virtual_display_sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
declare -A window_facts=()
window_facts_file=${TAVRIK_WINDOW_FACTS:-$virtual_display_sources/build/window-facts.txt}
if [ -r "$window_facts_file" ]; then
    while IFS='=' read -r fact value; do
        case "$fact" in
        main_window_title | tool_box_title | confirm_box_title | Button1 | Button3)
            window_facts[$fact]=$value
            ;;
        esac
    done <"$window_facts_file"
fi
# A pattern matching TEXT as a whole title (the boxes' titles hold no pattern characters).
whole_title() { printf '^%s$' "$1"; }
# What the main window's title starts with, past its leading blanks, as far as it is ASCII: a
# pattern that does not depend on how a search tool reads accented letters.
# shellcheck disable=SC2034 # for the scripts that source this
main_window_title=$(LC_ALL=C sed 's/^ *//; s/[^ -~].*//' <<<"${window_facts[main_window_title]:-}")
# The title of the tool's own boxes and of the confirmation box, as whole-title patterns.
# shellcheck disable=SC2034 # for the scripts that source this
tool_box_title=$(whole_title "${window_facts[tool_box_title]:-}")
# shellcheck disable=SC2034 # for the scripts that source this
confirm_box_title=$(whole_title "${window_facts[confirm_box_title]:-}")
# Fails where the build wrote no facts: a window script cannot find or click anything then.
window_facts_known() {
    [ -n "${window_facts[main_window_title]:-}" ] && return 0
    echo "virtual display: no window facts in $window_facts_file (build with the tests first)" >&2
    return 1
}
# Clicks the middle of a main window's button: click_main_window_button WINDOW Button1|Button3.
click_main_window_button() {
    local x y width height
    [ -n "${window_facts[$2]:-}" ] || return 2
    read -r x y width height <<<"${window_facts[$2]}"
    xdotool windowactivate --sync "$1" mousemove --window "$1" $((x + width / 2)) $((y + height / 2)) click 1
}

# The share of the screen that the splash's silver panel covers (0 to 1), from a screenshot saved
# as FILE; splash_drawn FILE: whether it covers a good part of the screen, as once it has shown.
silver_share() {
    import -window root "$1"
    convert "$1" -fill white -opaque "rgb(192,192,192)" -fill black +opaque white \
        -format "%[fx:mean]" info:
}
splash_drawn() { awk -v share="$(silver_share "$1")" 'BEGIN { exit !(share > 0.15) }'; }

display_answers() { xdpyinfo >/dev/null 2>&1; }
window_manager_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
display_number_written() { grep -qx '[0-9]\+' "$1" 2>/dev/null; }

# Whether every socket of display NUMBER (the file and the abstract one) is held by process PID,
# and there is at least one: no other X server answers there.
display_held_by() {
    local number=$1 pid=$2 holders
    holders=$(ss -Hxlp | awk -v path="/tmp/.X11-unix/X$number" '$5 == path || $5 == "@" path { print $NF }')
    [ -n "$holders" ] && ! grep -qv "pid=$pid," <<<"$holders"
}

virtual_display_failed() {
    echo "virtual display: $1" >&2
    tail -n 20 "$2" >&2 2>/dev/null || true
    return 1
}

# Makes a folder that only this user can enter (mktemp makes it 0700), removed on stop, and
# stores its path in the variable VARIABLE: private_folder VARIABLE NAME.
private_folder() {
    local -n folder_variable=$1
    folder_variable=$(mktemp -d "${TMPDIR:-/tmp}/tavrik-$2.XXXXXX") || return 1
    virtual_display_dirs+=("$folder_variable")
}

start_virtual_display() {
    local size=$1 logs=$2 private cookie number
    private_folder private display || return 1
    export XAUTHORITY=$private/Xauthority
    cookie=$(mcookie)
    # Xvfb admits every cookie of the file, whatever display it is written for; its clients look
    # for their own display's, added once the number is known. The cookie reaches xauth on its
    # standard input: a command line is readable by every user.
    touch "$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" source - <<<"add :0 . $cookie"
    # -displayfd: Xvfb takes the first number whose sockets it can hold and writes it there.
    # -noreset: by default Xvfb resets when its last client leaves, and refuses the clients that
    # come meanwhile, such as the window manager right after the readiness check.
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "$size" -nolisten tcp -noreset \
        3>"$private/number" >"$logs/xvfb.log" 2>&1 &
    virtual_display_pids+=($!)
    poll_until 100 display_number_written "$private/number" \
        || { virtual_display_failed "Xvfb did not start" "$logs/xvfb.log"; return 1; }
    number=$(cat "$private/number")
    export DISPLAY=:$number
    xauth -q -f "$XAUTHORITY" source - <<<"add $DISPLAY . $cookie"
    display_held_by "$number" "${virtual_display_pids[0]}" \
        || { virtual_display_failed "another X server answers on $DISPLAY" "$logs/xvfb.log"; return 1; }
    poll_until 100 display_answers \
        || { virtual_display_failed "Xvfb does not answer on $DISPLAY" "$logs/xvfb.log"; return 1; }

    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        private_folder XDG_RUNTIME_DIR runtime || return 1
        export XDG_RUNTIME_DIR
    fi
    # Only our configuration: the system's has a desktop menu with a terminal in it.
    XDG_CONFIG_HOME=$virtual_display_config XDG_CONFIG_DIRS=$virtual_display_config \
        openbox --sm-disable >"$logs/openbox.log" 2>&1 &
    virtual_display_pids+=($!)
    # The window manager is ready once it announces what it supports.
    poll_until 200 window_manager_ready \
        || { virtual_display_failed "the window manager did not start on $DISPLAY" "$logs/openbox.log"; return 1; }
}

vnc_server_ready() { [ -S "$vnc_socket" ]; }

start_vnc_server() {
    local owner=$1 logs=$2 folder
    private_folder folder vnc || return 1
    vnc_socket=$folder/vnc.sock
    # Port 0 for both address families: no TCP listener at all. -nocmds: no external commands.
    x11vnc -display "$DISPLAY" -unixsock "$vnc_socket" -rfbport 0 -rfbportv6 0 -forever -shared \
        -nocmds -quiet >"$logs/x11vnc.log" 2>&1 &
    virtual_display_pids+=($!)
    poll_until 100 vnc_server_ready \
        || { virtual_display_failed "x11vnc did not start on $DISPLAY" "$logs/x11vnc.log"; return 1; }
    # The owner's SSH login opens the socket as the owner.
    chown "$owner:" "$folder" "$vnc_socket"
}

# Whether a process of ours has ended: gone, or a zombie that waits for its status to be read.
process_ended() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
    [[ $state == Z* ]]
}

stop_virtual_display() {
    local pid
    if [ ${#virtual_display_pids[@]} -gt 0 ]; then
        kill "${virtual_display_pids[@]}" 2>/dev/null || true
        # x11vnc can hang for good in its own handler of the signal (seen: blocked on a lock that
        # the signal interrupted the holder of): what has not ended within 5 s is killed.
        for pid in "${virtual_display_pids[@]}"; do
            poll_until 50 process_ended "$pid" || kill -9 "$pid" 2>/dev/null || true
        done
        # Until Xvfb has gone, its display number and sockets are not free for the next one.
        wait "${virtual_display_pids[@]}" 2>/dev/null || true
    fi
    if [ ${#virtual_display_dirs[@]} -gt 0 ]; then
        rm -rf "${virtual_display_dirs[@]}"
    fi
    return 0
}
