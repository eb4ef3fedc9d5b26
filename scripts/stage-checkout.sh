# shellcheck shell=bash
# Sourced by the scripts that work on a copy of the checkout (bash), from its top folder.
#
#   stage_checkout DEST
#
# Copies into DEST the checkout's files known to git (tracked, and untracked ones git does not
# ignore), as they are in the working tree, with their changes: nothing built, nothing ignored.
stage_checkout() {
    git -c safe.directory="$PWD" ls-files -z --cached --others --exclude-standard \
        | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
        | tar --null -T - -cf - | tar -xf - -C "$1"
}
