#!/usr/bin/env bash
# release.sh [--no-video] [--gentle] [--dist DIR] [--work DIR] [--seed N]: builds the release files
# of the committed HEAD into dist/ (or DIR):
#   vesk-VERSION-windows-x64.zip      vesk.exe and README.txt
#   vesk-VERSION-linux-x86_64.tar.gz  vesk, vesk-capture, xmrender, texview and README.txt
#   vesk-VERSION-capture-1080p.mp4    the whole show at 1920x1080 and 60 fps, its seed in its metadata
#                                     (many minutes; --no-video leaves it out)
#   vesk-VERSION-capture-1080p-gentle.mp4
#                                     with --gentle, the same show the gentle way (vesk-capture
#                                     --gentle), beside the show as it is. Its frames as drawn
#                                     flash no more than three times a second, but the video's
#                                     encoding brings flicker back: not yet a safe way to watch
#   vesk-VERSION-web.zip              the web page
#   SHA256SUMS                        over all of them
# VERSION is `git describe` over the vN.N tags, or the short commit when there is no such tag.
# Everything is built from a fresh clone of HEAD in the work folder (default build-release/), so
# uncommitted changes are never released: a dirty tree is reported and left out. The work folder is
# reused between runs (the builds are incremental); the clone is made afresh each time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$root/dist
work=$root/build-release
video=yes
gentle=no
seed=1
jobs=${JOBS:-$(nproc)}

usage() { echo "usage: tools/release.sh [--no-video] [--gentle] [--dist DIR] [--work DIR] [--seed N]" >&2; exit 2; }
while [ $# -gt 0 ]; do
    case $1 in
        --no-video) video=no ;;
        --gentle) gentle=yes ;;
        --dist) [ $# -ge 2 ] || usage; dist=$2; shift ;;
        --work) [ $# -ge 2 ] || usage; work=$2; shift ;;
        --seed) [ $# -ge 2 ] && [[ $2 =~ ^[0-9]+$ ]] || usage; seed=$2; shift ;;
        *) usage ;;
    esac
    shift
done
say() { echo "release: $*" >&2; }
fail() { echo "release: FAIL: $*" >&2; exit 1; }

commit=$(git -C "$root" rev-parse HEAD)
version=$(git -C "$root" describe --tags --match 'v[0-9]*.[0-9]*' 2>/dev/null) ||
    version=$(git -C "$root" rev-parse --short HEAD)
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
    say "the working tree has uncommitted changes: they are not in this release, which is built from HEAD $commit"
say "version $version (commit $commit)"

# ---- A clean checkout ---------------------------------------------------------------------------
# The build folders sit inside the clone, as build/ sits in a checkout, so the shared compiler
# cache (with its base directory) finds the objects of an ordinary build.
src=$work/src
mkdir -p "$work"
# Kept from an earlier run: the build folders; everything else comes fresh from HEAD.
[ -d "$src/.git" ] || git init -q "$src"
git -C "$src" fetch -q "$root" HEAD
[ "$(git -C "$src" rev-parse FETCH_HEAD)" = "$commit" ] || fail "HEAD moved while it was fetched"
git -C "$src" checkout -q --force --detach "$commit"
git -C "$src" clean -q -d -f -x -e /build-linux/ -e /build-windows/ -e /build-web/
# Stamps for reproducible archives: every file gets the commit's time, and so does the link time
# the Windows linker writes into vesk.exe (it reads SOURCE_DATE_EPOCH).
stamp=$(git -C "$src" log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH=$stamp

# ---- Builds -------------------------------------------------------------------------------------
say "building the Linux executables"
# The checkout's compiler cache: objects its own builds made from the same sources and flags are
# taken from there (a cache hit is the same compile, so the archives still come from this clone).
cache=(-DVESK_COMPILER_CACHE_DIR="$root/build-cache")
cmake -S "$src" -B "$src/build-linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF -DVESK_BENCH=OFF "${cache[@]}" >/dev/null
cmake --build "$src/build-linux" -j "$jobs" --target vesk vesk-capture xmrender texview
linux_bin=$src/build-linux/bin

say "building the Windows executable"
cmake -S "$src" -B "$src/build-windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF -DVESK_BENCH=OFF \
    -DVESK_SONG_FILE="$src/build-linux/data/song.xm" "${cache[@]}" >/dev/null
# Linked afresh every time: a build kept from another commit would keep that commit's link time.
rm -f "$src/build-windows/bin/vesk.exe"
cmake --build "$src/build-windows" -j "$jobs" --target vesk
exe=$src/build-windows/bin/vesk.exe

# vesk.exe needs nothing beyond the DLLs every Windows system has.
while read -r dll; do
    case "${dll,,}" in
        kernel32.dll | user32.dll | gdi32.dll | opengl32.dll | glu32.dll | winmm.dll | msvcrt.dll | advapi32.dll) ;;
        *) fail "vesk.exe needs $dll, which Windows does not bring" ;;
    esac
done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')

# ---- README.txt ---------------------------------------------------------------------------------
# The Debian packages holding the libraries the Linux executables are linked against...
ldconfig=$(command -v ldconfig || echo /sbin/ldconfig)  # not on a user's PATH on Debian
linked_packages() {
    local lib path pkg
    for lib in $(objdump -p "$@" | awk '$1 == "NEEDED" { print $2 }' | sort -u); do
        path=$("$ldconfig" -p | awk -v l="$lib" '$1 == l && /x86-64/ { print $NF; exit }')
        [ -n "$path" ] || fail "cannot find $lib, which the executables need"
        # dpkg knows a library by the path its package installed, before or after /usr merging.
        pkg=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null ||
            dpkg -S "${path#/usr}" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) ||
            fail "no Debian package holds $path ($lib)"
        echo "${pkg%%:*}"
    done | sort -u
}
packages=$(linked_packages "$linux_bin"/{vesk,vesk-capture,xmrender,texview} | tr '\n' ' ')
# ...and the ones they load by name at run time: the GL driver (through GLX for the show, through
# EGL for vesk-capture's window-less context) and the ffmpeg command for vesk-capture --mp4.
loaded_packages="libgl1 libglx-mesa0 libegl1 libegl-mesa0 libgl1-mesa-dri"

staging=$work/staging
rm -rf "$staging"
mkdir -p "$staging"
readme=$staging/README.txt
# Plain text with CRLF line ends, which every Notepad shows as lines.
sed -e "s|@VERSION@|$version|g" -e "s|@LINKED_PACKAGES@|${packages% }|g" -e "s|@LOADED_PACKAGES@|$loaded_packages|g" \
    -e 's/$/\r/' "$src/tools/release/README.txt" >"$readme"

# ---- Archives -----------------------------------------------------------------------------------
mkdir -p "$dist"
windows_zip=vesk-$version-windows-x64.zip
linux_tar=vesk-$version-linux-x86_64.tar.gz
web_zip=vesk-$version-web.zip
mp4=vesk-$version-capture-1080p.mp4
gentle_mp4=vesk-$version-capture-1080p-gentle.mp4
rm -f "$dist/$windows_zip" "$dist/$linux_tar" "$dist/$web_zip" "$dist/$mp4" "$dist/$gentle_mp4" "$dist/SHA256SUMS"

# stamp_files FOLDER: every file gets the commit's time, so packing the same build gives the same bytes.
stamp_files() { find "$1" -exec touch -h -d "@$stamp" {} +; }
# zip_folder NAME.zip: zips the folder $staging/NAME (with the folder) into dist/.
zip_folder() {
    stamp_files "$staging/${1%.zip}"
    (cd "$staging" && find "${1%.zip}" | LC_ALL=C sort | TZ=UTC zip -q -X -D "$dist/$1" -@)
}

folder=$staging/${windows_zip%.zip}
mkdir -p "$folder"
cp "$exe" "$readme" "$folder/"
zip_folder "$windows_zip"

folder=$staging/${linux_tar%.tar.gz}
mkdir -p "$folder"
cp "$linux_bin"/{vesk,vesk-capture,xmrender,texview} "$readme" "$folder/"
stamp_files "$folder"
tar -C "$staging" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" \
    -cf - "${linux_tar%.tar.gz}" | gzip -n -9 >"$dist/$linux_tar"

say "building the web page"
(cd "$src" && tools/web.sh build)
[ -d "$src/build-web/page" ] || fail "tools/web.sh build made no build-web/page/"
cp -r "$src/build-web/page" "$staging/${web_zip%.zip}"
zip_folder "$web_zip"


# ---- The whole show as a video ------------------------------------------------------------------
# vesk-capture's own MP4, remuxed (not re-encoded) with the seed and the command line as its tags.
# The show's folded colours are all fine detail: at the capture's own quality alone its video runs
# at about 200 megabits a second (3 GB), so the release's is held at 20 (about 300 MB).
video_mbps=20
# capture_video FILE TITLE [OPTION]: the whole show into dist/FILE, with vesk-capture's OPTION.
capture_video() {
    local raw=$work/capture.mp4 options="--seed $seed --size 1920x1080 --fps 60${3:+ $3}"
    # shellcheck disable=SC2086  # the options are words
    "$linux_bin/vesk-capture" $options --mp4 "$raw" --mp4-max-mbps $video_mbps
    ffmpeg -v error -y -i "$raw" -map 0 -c copy -movflags +faststart \
        -metadata title="Vesk $version, $2 (seed $seed)" \
        -metadata comment="vesk-capture $options --mp4 --mp4-max-mbps $video_mbps; seed $seed; commit $commit" \
        "$dist/$1"
    rm -f "$raw"
}
if [ $video = yes ]; then
    say "capturing the whole show at 1920x1080 and 60 fps, seed $seed (many minutes)"
    capture_video "$mp4" "the whole show"
    if [ $gentle = yes ]; then
        say "capturing the whole show the gentle way, seed $seed (many minutes more)"
        capture_video "$gentle_mp4" "the whole show, the gentle way" --gentle
        # Measured on the encoded file, most of its seconds fail the flash thresholds again: the
        # encoding's errors in the show's fine detail differ from frame to frame.
        say "warning: $gentle_mp4 flashes again once encoded; only the show itself with Gentle on is held to the thresholds"
    fi
else
    say "--no-video: no capture of the show in this release"
fi

(cd "$dist" && sha256sum -- $(ls "$windows_zip" "$linux_tar" "$web_zip" "$mp4" "$gentle_mp4" 2>/dev/null) >SHA256SUMS)
say "done: $dist"
(cd "$dist" && cat SHA256SUMS) >&2
