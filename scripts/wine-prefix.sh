# shellcheck shell=bash
# Sourced by the scripts that run the Windows build under Wine (bash).
#
#   prepare_wine_prefix DIR   makes DIR a Wine of its own and prepares it (wineboot): exports
#                             WINEPREFIX, WINEDEBUG=-all, and WINEDLLOVERRIDES that keep Wine from
#                             offering to fetch Mono or Gecko, which the program does not use.
#                             wineboot's output goes to DIR.log; on failure it is shown.
#   end_wine_prefix DIR       ends Wine's server of DIR, which writes there until it goes, and
#                             removes DIR and its log.
prepare_wine_prefix() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
    if ! wineboot -i >"$1.log" 2>&1; then
        cat "$1.log" >&2
        echo "wineboot failed" >&2
        return 1
    fi
}

end_wine_prefix() {
    WINEPREFIX=$1 wineserver -k 2>/dev/null || true
    WINEPREFIX=$1 wineserver -w 2>/dev/null || true
    rm -rf "$1" "$1.log"
}
