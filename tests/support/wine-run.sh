#!/bin/sh
# Runs a Windows program of the build under Debian's Wine, quietly, in a
# Wine prefix and HOME of its own, and returns the program's status after
# every process it started has ended.
#
#   wine-run.sh [--template DIR] [--prefix DIR] [--] PROGRAM [ARGS...]
#
# --template DIR  the template prefix every run copies (a fresh prefix
#                 takes 5 to 8 s, a copy a third of a second). Made here
#                 when missing or made by another Wine version; defaults to
#                 $MORVAINE_WINE_TEMPLATE, else a folder in $TMPDIR.
# --prefix DIR    run in DIR (copied from the template when missing) and
#                 keep it, for a caller that runs several programs in one
#                 prefix (an installer, then what it installed); HOME is
#                 DIR/home. Without it the prefix is thrown away after the
#                 run.
# --wait          wait for every process the program started (an installer
#                 or uninstaller that returns before it has finished) to
#                 end: two seconds more. Without it, what is left running in
#                 the prefix is ended when the program returns, also what
#                 other runs side by side in the same --prefix started after
#                 this one (they share its wineserver); a run that starts
#                 while another runs there leaves the ending to that one.
#
# DISPLAY is passed on as it is: the caller starts its private Xvfb. The X11
# driver is set up unmanaged (Managed=N): with no window manager, a managed
# window gets no keyboard focus and takes 2 s to be destroyed.
#
# The wait for the prefix's last process is bounded: MORVAINE_WINE_END_SECONDS
# (60 unless told) after the program has returned, what still runs is ended,
# with a line saying so, and the status is 124, as timeout(1) gives.
set -eu

wine=/usr/lib/wine/wine64
# Making a template takes 5 to 15 s; one that takes this long has hung.
kMakingSeconds=120
end_seconds=${MORVAINE_WINE_END_SECONDS:-60}
wineserver=/usr/lib/wine/wineserver64
template=${MORVAINE_WINE_TEMPLATE:-${TMPDIR:-/tmp}/morvaine-wine-template-$(id -u)}
prefix=""
wait_all=no
while [ $# -gt 0 ]; do
    case $1 in
    --template) template=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --wait) wait_all=yes; shift ;;
    --) shift; break ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--template DIR] [--prefix DIR] [--wait] [--] PROGRAM [ARGS...]" >&2; exit 2; }

# No debug channels, no Mono or Gecko installer, no menu files in $HOME.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
unset WINEARCH WINESERVER WINELOADER

wine_in() { # PREFIX HOME COMMAND...
    p=$1 h=$2
    shift 2
    WINEPREFIX=$p HOME=$h "$@"
}

# A copy in a third of a second: the big binaries (Wine never writes them)
# are hard links to the template's; the registry and the small files, which
# Wine rewrites, are copies.
copy_prefix() { # TEMPLATE DEST
    cp -al "$1" "$2"
    find "$2" -type f -links +1 \( -size -64k -o -name '*.reg' -o -name '*.ini' \) \
        -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done' sh {} +
}

# Wine keeps its server's socket in $TMPDIR (/tmp unless set)/<name in
# PREFIX/wineserver>/server-<device>-<inode of PREFIX>/; the folder is left
# behind otherwise.
server_folder() { # PREFIX
    printf '%s/%s/server-%s-%x' "${TMPDIR:-/tmp}" "$(cat "$1/wineserver" 2>/dev/null)" "$(stat -c %D "$1")" \
        "$(stat -c %i "$1")"
}

# Waits for the prefix's last process, at most end_seconds; then ends what
# is left. Fails when it had to.
wait_for_prefix() { # PREFIX HOME
    if wine_in "$1" "$2" timeout "$end_seconds" $wineserver -w; then return 0; fi
    echo "wine-run.sh: the prefix's processes had not ended $end_seconds s after the program; ending them" >&2
    wine_in "$1" "$2" $wineserver -k 2>/dev/null || true
    wine_in "$1" "$2" timeout 10 $wineserver -w 2>/dev/null || true
    return 1
}

make_template() {
    version=$($wine --version)
    [ "$(cat "$template/.morvaine-template" 2>/dev/null)" = "$version" ] && return 0
    fresh=$template.new.$$
    rm -rf "$fresh"
    mkdir -p "$fresh/home"
    # None of Wine's processes keeps the lock (fd 9): a server left behind
    # by a maker that was killed must not hold every later run.
    wine_in "$fresh" "$fresh/home" $wineserver -p0 9>&-
    wine_in "$fresh" "$fresh/home" timeout $kMakingSeconds $wine wineboot.exe --init >/dev/null 2>&1 9>&-
    wine_in "$fresh" "$fresh/home" $wine reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 9>&-
    wine_in "$fresh" "$fresh/home" $wineserver -w 9>&-
    rm -rf "$(server_folder "$fresh")"
    # Wine links the user's Desktop, Documents and the like to $HOME; the
    # template's HOME goes, so they become folders of the prefix.
    for link in "$fresh"/drive_c/users/*/*; do
        [ -L "$link" ] && rm "$link" && mkdir "$link"
    done
    rm -rf "$fresh/home"
    echo "$version" >"$fresh/.morvaine-template"
    rm -rf "$template"
    mv "$fresh" "$template"
}

mkdir -p "$(dirname "$template")"
# One run makes the template; runs side by side wait for it.
exec 9>"$template.lock"
if ! flock -w $((kMakingSeconds + 30)) 9; then
    echo "wine-run.sh: $template has been in the making for over $((kMakingSeconds + 30)) s; giving up" >&2
    exit 1
fi
make_template
flock -u 9
exec 9>&-

if [ -n "$prefix" ]; then
    [ -d "$prefix/drive_c" ] || { mkdir -p "$(dirname "$prefix")" && copy_prefix "$template" "$prefix"; }
    home=$prefix/home
    mkdir -p "$home"
else
    end_run() {
        wine_in "$prefix" "$home" $wineserver -k 2>/dev/null || true
        wine_in "$prefix" "$home" timeout 10 $wineserver -w 2>/dev/null || true
        rm -rf "$(server_folder "$prefix")" "$run"
    }
    run=$(mktemp -d "${TMPDIR:-/tmp}/morvaine-wine-XXXXXX")
    trap 'end_run' EXIT
    trap 'exit 130' INT TERM HUP
    prefix=$run/prefix
    home=$run/home
    copy_prefix "$template" "$prefix"
    mkdir -p "$home"
fi

# No persistence: the server ends with the last process of the prefix. A
# run that finds the prefix's server running (another run in the same
# --prefix) shares it and leaves the ending to the run that started it.
own_server=no
if wine_in "$prefix" "$home" $wineserver -p0 2>/dev/null; then own_server=yes; fi
status=0
wine_in "$prefix" "$home" $wine "$@" || status=$?
if [ $own_server = yes ]; then
    [ $wait_all = yes ] || wine_in "$prefix" "$home" $wineserver -k 2>/dev/null || true
    wait_for_prefix "$prefix" "$home" || status=124
    rm -rf "$(server_folder "$prefix")"
fi
exit $status
