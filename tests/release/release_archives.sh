#!/usr/bin/env bash
# tools/release.sh --no-video: the archives hold exactly their files, SHA256SUMS verifies, README.txt
# (the same in both, CRLF) carries the flashing warning and every package the Linux executables are
# linked against, vesk.exe needs only Windows' own DLLs, and the unpacked Linux vesk shows its
# dialog and ends with status 0 on Quit. REPO and RELEASE_WORK come from CTest.
BIN_DIR=""  # set once the tarball is unpacked
. "$REPO/tests/e2e/lib.sh"

dist=$WORK/dist
# The version of the commit being released, read before the release is built from it (a commit made
# meanwhile must not change the names expected).
version=$(git -C "$REPO" describe --tags --match 'v[0-9]*.[0-9]*' 2>/dev/null || git -C "$REPO" rev-parse --short HEAD)
"$REPO/tools/release.sh" --no-video --dist "$dist" --work "$RELEASE_WORK" >"$WORK/release.log" 2>&1 ||
    { tail -n 30 "$WORK/release.log" >&2; fail "release.sh failed"; }

win=vesk-$version-windows-x64
linux=vesk-$version-linux-x86_64
expected="SHA256SUMS $linux.tar.gz $win.zip vesk-$version-web.zip"
[ "$(ls "$dist" | sort | tr '\n' ' ')" = "$(tr ' ' '\n' <<<"$expected" | sort | tr '\n' ' ')" ] ||
    fail "dist holds $(ls "$dist" | tr '\n' ' '), expected $expected"

# Every archive is listed once and verifies.
(cd "$dist" && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS does not verify"
[ "$(awk '{ print $2 }' "$dist/SHA256SUMS" | sort | tr '\n' ' ')" = "$(ls "$dist" | grep -v SHA256SUMS | sort | tr '\n' ' ')" ] ||
    fail "SHA256SUMS lists $(awk '{ print $2 }' "$dist/SHA256SUMS" | tr '\n' ' ')"

[ "$(unzip -Z1 "$dist/$win.zip" | sort | tr '\n' ' ')" = "$win/README.txt $win/vesk.exe " ] ||
    fail "the Windows zip holds: $(unzip -Z1 "$dist/$win.zip" | tr '\n' ' ')"
[ "$(tar -tzf "$dist/$linux.tar.gz" | sort | tr '\n' ' ')" = \
  "$linux/ $linux/README.txt $linux/texview $linux/vesk $linux/vesk-capture $linux/xmrender " ] ||
    fail "the Linux tarball holds: $(tar -tzf "$dist/$linux.tar.gz" | tr '\n' ' ')"

unzip -q "$dist/$win.zip" -d "$WORK"
tar -xzf "$dist/$linux.tar.gz" -C "$WORK"
readme=$WORK/$linux/README.txt
cmp -s "$readme" "$WORK/$win/README.txt" || fail "the two archives carry different README.txt files"

# README.txt: CRLF on every line, its version, the warning, the packages.
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "README.txt has lines without CRLF"
grep -q "^Vesk $version"$'\r$' "$readme" || fail "README.txt does not name version $version"
grep -qi "warning.*flash" "$readme" || fail "README.txt has no flashing warning"
grep -qi "photosensitive epilepsy" "$readme" || fail "README.txt's warning does not say who it is for"
for exe in vesk vesk-capture xmrender texview; do
    [ -x "$WORK/$linux/$exe" ] || fail "$exe is not executable in the tarball"
    # Nothing is looked up in the build tree: no run path into it.
    objdump -p "$WORK/$linux/$exe" | grep -Eq '^\s*(RPATH|RUNPATH)' && fail "$exe carries a run path"
    # Every library the loader finds for it comes from a Debian package the README names.
    while read -r path; do
        pkg=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null ||
            dpkg -S "${path#/usr}" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) || fail "no package holds $path"
        pkg=${pkg%%:*}
        grep -q "apt-get install .*\b$pkg\b" "$readme" || fail "README.txt does not name $pkg (for $path, needed by $exe)"
    done < <(ldd "$WORK/$linux/$exe" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | while read -r lib; do
        name=$(basename "$lib")
        objdump -p "$WORK/$linux/$exe" | awk '$1 == "NEEDED" { print $2 }' | grep -qx "$name" && echo "$lib"
    done)
done

# vesk.exe: only the DLLs every Windows system has.
dlls=$(x86_64-w64-mingw32-objdump -p "$WORK/$win/vesk.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
[ -n "$dlls" ] || fail "vesk.exe imports no DLL: not a Windows executable?"
for dll in $dlls; do
    case $dll in
        kernel32.dll | user32.dll | gdi32.dll | opengl32.dll | glu32.dll | winmm.dll | msvcrt.dll | advapi32.dll) ;;
        *) fail "vesk.exe needs $dll" ;;
    esac
done

# The unpacked tools find everything inside themselves: the lab loads the song, textures and
# shaders and draws a scene.
"$WORK/$linux/vesk-capture" --scene circles --out "$WORK/lab" >"$WORK/lab.log" 2>&1 ||
    fail "the unpacked vesk-capture failed: $(tail -n 1 "$WORK/lab.log")"
[ -s "$WORK/lab/frame_000000.png" ] || fail "the unpacked vesk-capture wrote no frame"

# The unpacked show: the dialog, Quit, status 0.
BIN_DIR=$WORK/$linux
start_xvfb
start_app SDL_AUDIODRIVER=dummy
dialog=$(wait_window '^ Vesk$' 60) || fail "the unpacked vesk showed no setup dialog"
click_in "$dialog" 148 82  # Quit
wait_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "the unpacked vesk ended with status $EXIT_STATUS after Quit"
echo "ok: $expected; README.txt and the unpacked vesk as they should be"
