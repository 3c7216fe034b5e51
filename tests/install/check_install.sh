#!/usr/bin/env bash
# Tablecrate as a user installs it: the installed files validated, the Debian package built
# and checked by lintian, and both installed programs started with a fresh home directory.
#   check_install.sh <build directory>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/tablecrate-install-XXXXXX)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits up to 20 s for a visible window whose title fits the pattern, while $app_pid runs.
wait_for_window() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && return 0
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

app_id=local.tablecrate.Tablecrate
stage=$work/stage
cmake --install "$build" --prefix "$stage/usr" > "$work/install.log"
for file in bin/tablecrate bin/tablecrate-cli share/tablecrate/TABLECRATE.html \
            libexec/tablecrate/make_demo libexec/tablecrate/demo-player \
            share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
            share/mime/packages/tablecrate.xml share/icons/hicolor/scalable/apps/tablecrate.svg \
            share/icons/hicolor/48x48/apps/tablecrate.png share/icons/hicolor/256x256/apps/tablecrate.png \
            share/icons/hicolor/scalable/mimetypes/application-x-visual-pinball-table.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-future-pinball-table.svg \
            share/icons/hicolor/48x48/mimetypes/application-x-visual-pinball-table.png \
            share/icons/hicolor/48x48/mimetypes/application-x-future-pinball-table.png \
            share/man/man1/tablecrate.1.gz share/man/man1/tablecrate-cli.1.gz; do
  [ -e "$stage/usr/$file" ] || fail "not installed: $file"
done
desktop-file-validate "$stage/usr/share/applications/$app_id.desktop" || fail "desktop entry"
# Both table file types name an icon of their own, installed with the program (file managers
# show it for table files).
mime=$stage/usr/share/mime/packages/tablecrate.xml
icons=$(grep -o '<icon name="[^"]*"' "$mime" | cut -d'"' -f2)
[ "$(wc -w <<< "$icons")" -eq 2 ] || fail "table file types without their own icon: $(cat "$mime")"
for icon in $icons; do
  [ -e "$stage/usr/share/icons/hicolor/scalable/mimetypes/$icon.svg" ] || fail "icon $icon not installed"
  [ -e "$stage/usr/share/icons/hicolor/48x48/mimetypes/$icon.png" ] || fail "icon $icon not drawn at 48x48"
done
appstreamcli validate --no-net "$stage/usr/share/metainfo/$app_id.metainfo.xml" || fail "AppStream metadata"
man -l "$stage/usr/share/man/man1/tablecrate-cli.1.gz" > /dev/null 2>&1 || zcat "$stage/usr/share/man/man1/tablecrate-cli.1.gz" | grep -q '^\.TH' \
  || fail "manual page"

# The package, as `make package` builds it; lintian's errors fail the test.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log") \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/tablecrate_*.deb)
control=$(dpkg-deb --info "$deb")
[[ "$control" == *"Depends: "*libqt6widgets6* ]] || fail "package dependencies: $control"
# The program has no domain of its own: a package built here names a local maintainer address
# (tablecrate@localhost, also in its changelog) unless DEBEMAIL names one, and lintian calls
# that host bogus.
lintian --fail-on error \
  --suppress-tags dir-or-file-in-opt,bogus-mail-host,bogus-mail-host-in-debian-changelog "$deb" \
  || fail "lintian errors"

# A fresh home: the installed programs keep their data in ~/.local/share/tablecrate/.
export HOME=$work/home
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
cli=$stage/usr/bin/tablecrate-cli
version=$("$cli" --version)
[[ "$version" == *"Program directory: $HOME/.local/share/tablecrate/ (the user's data directory)"* ]] \
  || fail "tablecrate-cli --version: $version"
data=$HOME/.local/share/tablecrate
[ -d "$data" ] || fail "the data directory was not created"
# A small collection there: the demo, as `tablecrate --demo` writes it.
QT_QPA_PLATFORM=offscreen "$stage/usr/libexec/tablecrate/make_demo" "$data/" "$stage/usr/libexec/tablecrate/demo-player" \
  > /dev/null || fail "make_demo"
scan=$("$cli" scan) || fail "tablecrate-cli scan"
[ "$(grep -c 'DemoTables/' <<< "$scan")" -ge 10 ] || fail "scan found too few tables: $scan"
grep -q $'^VP\t.*\.vpx\t' <<< "$scan" || fail "no .vpx table in the scan"

# The window on a real X server: a fresh home shows the first-run configuration.
display=
for n in $(seq 150 199); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
[ -n "$display" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp -noreset > /dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done
export HOME=$work/home2
mkdir -p "$HOME"
"$stage/usr/bin/tablecrate" > "$work/gui.log" 2>&1 &
app_pid=$!
wait_for_window '^Configuration$' || { cat "$work/gui.log"; fail "the first-run configuration did not show"; }
[ -d "$HOME/.local/share/tablecrate" ] || fail "the window did not create its data directory"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=

# The demo for an installed program: written into the data directory and shown.
"$stage/usr/bin/tablecrate" --demo > "$work/demo.log" 2>&1 &
app_pid=$!
wait_for_window '^Tablecrate \([0-9]+ tables shown\)' || { cat "$work/demo.log"; fail "tablecrate --demo did not show the demo collection"; }
[ -f "$HOME/.local/share/tablecrate/demo/Tablecrate.dat" ] || fail "the demo was not written into ~/.local/share/tablecrate/demo/"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=

# A table file given as a file manager gives it: selected after the tables are found ...
demo=$HOME/.local/share/tablecrate/demo
table="$demo/DemoTables/Turbo Garage.vpx"
"$stage/usr/bin/tablecrate" --program-dir "$demo" "$table" > "$work/select.log" 2>&1 &
app_pid=$!
wait_for_window 'Selected: Turbo Garage\.vpx' || { cat "$work/select.log"; fail "a table file on the command line was not selected"; }
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=
# ... or played with --play (the demo player stands in for Visual Pinball).
"$stage/usr/bin/tablecrate" --program-dir "$demo" --play "$table" > "$work/play.log" 2>&1 &
app_pid=$!
wait_for_window '^Visual Pinball Player$' || { cat "$work/play.log"; fail "--play did not start the table"; }
pkill -f "$stage/usr/libexec/tablecrate/demo-player" || true
echo "installed programs, package and data directory: fine"
