#!/usr/bin/env bash
# Builds the Debian package with CPack, unpacks it into a scratch root and runs the programs
# from there: the data must be found in the package's share/q4.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FEHLER: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(ls "$work"/out/*.deb)
[ "$(wc -l <<<"$deb")" -eq 1 ] || fail "nicht genau ein Paket: $deb"

# What the package says of itself and needs: Qt's widgets for the windows, nothing of the build.
depends=$(dpkg-deb -f "$deb" Depends)
[ "$(dpkg-deb -f "$deb" Package)" = q4 ] || fail "Paketname"
grep -q 'libqt6widgets6' <<<"$depends" || fail "Qt fehlt in den Abhängigkeiten: $depends"
grep -q 'libc6' <<<"$depends" || fail "libc fehlt in den Abhängigkeiten: $depends"
if grep -Eq -- '-dev|gtest|benchmark' <<<"$depends"; then fail "Bauabhängigkeiten im Paket: $depends"; fi
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/JQW ./usr/share/q4/V_Kal.VR3 ./usr/share/applications/q4.desktop \
  ./usr/share/zsh/vendor-completions/_q4 ./usr/share/man/de/man1/q4.1; do
  grep -q " $f" <<<"$contents" || fail "$f fehlt im Paket"
done
if grep -Eq 'test_|bench|definition_from_text' <<<"$contents"; then fail "Testprogramme im Paket"; fi

root=$work/root
dpkg -x "$deb" "$root"
mkdir -p "$work/run/home"
cd "$work/run"
export Q4_HOME=$work/run/home XDG_CONFIG_HOME=$work/run/home PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen
"$root/usr/bin/q4" --version | grep -q '^q4 ' || fail "q4 --version"
"$root/usr/bin/JQW" --version | grep -q '^JQW ' || fail "JQW --version"
holidays=$("$root/usr/bin/q4" feiertage 2027) || fail "q4 feiertage 2027"
grep -q "28. 3.: Ostersonntag" <<<"$holidays" || fail "Ostern 2027 fehlt: $holidays"
rm "$root/usr/share/q4/V_Kal.VR3"
if "$root/usr/bin/q4" feiertage 2027 >/dev/null 2>&1; then fail "V_Kal.VR3 nicht aus share/q4 des Pakets"; fi
echo "Paket $(basename "$deb") geprüft"
