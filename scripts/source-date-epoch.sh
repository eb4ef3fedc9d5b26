# shellcheck shell=bash
# Sourced by the scripts that build the Debian package (bash). Two builds of one commit give the
# same bytes when every timestamp in the package is that commit's time: SOURCE_DATE_EPOCH, as
# reproducible builds define it, unless the caller has set it. Outside a git checkout it stays unset.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    source_checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    # safe.directory: under sudo the checkout belongs to another user than the one running git.
    if SOURCE_DATE_EPOCH=$(git -c safe.directory="$source_checkout" -C "$source_checkout" \
        log -1 --format=%ct 2>/dev/null) && [ -n "$SOURCE_DATE_EPOCH" ]; then
        export SOURCE_DATE_EPOCH
    else
        unset SOURCE_DATE_EPOCH
    fi
fi
