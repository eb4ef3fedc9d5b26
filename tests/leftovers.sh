# shellcheck shell=bash
# Sourced by the tests that make accounts and folders as root. Such a test runs in a pid namespace
# of its own, so a run killed midway leaves no process behind; what it can leave is its folder
# (/tmp/PREFIX.*, holding the pid of the run that made it in a file "owner") and its account
# (NAME-PID). Before a run starts, those of runs that are gone are removed.
#   clear_leftovers PREFIX ACCOUNT_NAME
clear_leftovers() {
    local prefix=$1 name=$2 folder account
    for folder in /tmp/"$prefix".*; do
        [ -d "$folder" ] || continue
        kill -0 "$(cat "$folder/owner" 2>/dev/null || echo 0)" 2>/dev/null && continue
        echo "removing $folder, left by an earlier run"
        rm -rf "$folder"
    done
    for account in $(getent passwd | cut -d: -f1 | grep -E "^$name-[0-9]+$" || true); do
        kill -0 "${account##*-}" 2>/dev/null && continue
        echo "removing the account $account, left by an earlier run"
        userdel "$account" 2>/dev/null || true
    done
}
