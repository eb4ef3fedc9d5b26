# shellcheck shell=bash
# Sourced by the Windows dependencies' recipes.
#
#   debian_source PACKAGE VERSION DEST
#
# Unpacks the Debian source package PACKAGE at VERSION, with Debian's patches applied, into
# DEST/source. apt fetches it from the registry this machine's apt uses, through its own signed
# indexes (deb-src of the same suites, in a private configuration: the machine's apt sources stay
# as they are), and checks every file against them; dpkg-source checks them again against the
# .dsc. The security archive serves no sources here: the main one has every version a point
# release brought.
debian_source() {
    local package=$1 version=$2 dest=$3 apt_dir sources
    # Unpacked and checked by an earlier build of the same recipe that did not finish.
    [ ! -f "$dest/source.unpacked" ] || return 0
    apt_dir=$dest/apt
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dest/download"
    sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$sources" ]; then
        sed 's/^Types:.*/Types: deb-src/' "$sources" \
            | awk -v RS= -v ORS='\n\n' '!/debian-security/' >"$apt_dir/parts/debian.sources"
    else
        sed -n 's/^deb \([^ ]*\)/deb-src \1/p' /etc/apt/sources.list | grep -v security \
            >"$apt_dir/parts/debian.list"
    fi
    local apt=(apt-get -q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
        -o Acquire::Check-Valid-Until=false)
    "${apt[@]}" update >"$dest/apt-update.log" 2>&1 \
        || { cat "$dest/apt-update.log" >&2; return 1; }
    (cd "$dest/download" && "${apt[@]}" source --download-only "$package=$version") \
        >"$dest/apt-source.log" 2>&1 || { cat "$dest/apt-source.log" >&2; return 1; }
    rm -rf "$dest/source"
    dpkg-source --no-copy -x "$dest/download/${package}_${version#*:}.dsc" "$dest/source" \
        >"$dest/dpkg-source.log" 2>&1 || { cat "$dest/dpkg-source.log" >&2; return 1; }
    touch "$dest/source.unpacked"
}
