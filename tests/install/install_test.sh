#!/usr/bin/env bash
# Installs the build into a scratch root under another prefix than configured and checks the
# installation: every file in its place, the desktop files and manual pages valid, and the
# installed programs finding their data in share/q4 and nowhere else.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
prefix=/opt/q4-probe
fail() { echo "FEHLER: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
top=$root$prefix
share=$top/share

for f in bin/q4 bin/JQW bin/buzo bin/MakeVR3 share/q4/V_Kal.VR3 share/q4/help/index.html \
  share/applications/q4.desktop share/metainfo/q4.metainfo.xml share/mime/packages/q4.xml \
  share/icons/hicolor/scalable/apps/q4.svg share/bash-completion/completions/q4 \
  share/zsh/site-functions/_q4; do
  [ -s "$top/$f" ] || fail "$f fehlt"
done
for p in bin/q4 bin/JQW bin/buzo bin/MakeVR3; do [ -x "$top/$p" ] || fail "$p nicht ausführbar"; done
[ "$(ls "$share/q4/help" | wc -l)" -eq "$(ls "$build/bin/help" | wc -l)" ] || fail "Hilfe unvollständig"
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/q4.png
  [ "$(identify -format '%w %h' "$png")" = "$size $size" ] || fail "$png ist nicht ${size}x${size}"
done

# The manual pages, German and in the place every locale reads; each renders without a warning.
for page in q4 JQW MakeVR3 buzo; do
  for dir in man1 de/man1; do [ -s "$share/man/$dir/$page.1" ] || fail "man/$dir/$page.1 fehlt"; done
  file=$share/man/man1/$page.1
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  lexgrog "$file" >/dev/null || fail "lexgrog findet keine Bezeichnung in $page.1"
  if command -v mandoc >/dev/null; then mandoc -T lint -W warning "$file" || fail "mandoc: $page.1"; fi
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/q4.desktop" || fail "q4.desktop ungültig"
else
  echo "desktop-file-validate fehlt: nicht geprüft" >&2
fi
if command -v appstreamcli >/dev/null; then
  # The component is named after the desktop entry q4.desktop, not in reverse-domain form.
  appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
    "$share/metainfo/q4.metainfo.xml" >/dev/null || fail "Metainfo ungültig"
fi
if command -v xmllint >/dev/null; then xmllint --noout "$share/mime/packages/q4.xml"; fi
grep -q '^MimeType=application/x-q4-termine;application/x-q4-kalender;$' "$share/applications/q4.desktop" ||
  fail "Dateitypen fehlen im Eintrag"
for type in application/x-q4-termine application/x-q4-kalender; do
  grep -q "type=\"$type\"" "$share/mime/packages/q4.xml" || fail "$type fehlt in q4.xml"
done

# The installed programs from an empty folder and an empty user directory: the definition is
# found in share/q4 of the installation only.
run=$work/run
mkdir -p "$run/home"
cd "$run"
export Q4_HOME=$run/home XDG_CONFIG_HOME=$run/home PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen
"$top/bin/q4" --version | grep -q '^q4 [0-9]' || fail "q4 --version"
"$top/bin/JQW" --version | grep -q '^JQW [0-9]' || fail "JQW --version"
"$top/bin/MakeVR3" --version | grep -q '^MakeVR3 [0-9]' || fail "MakeVR3 --version"
"$top/bin/buzo" --version | grep -q '^buzo [0-9]' || fail "buzo --version"
holidays=$("$top/bin/q4" feiertage 2027) || fail "q4 feiertage 2027 ohne die Daten aus share/q4"
grep -q "28. 3.: Ostersonntag" <<<"$holidays" || fail "Ostern 2027 fehlt: $holidays"
mv "$share/q4/V_Kal.VR3" "$work/"
if "$top/bin/q4" feiertage 2027 >/dev/null 2>"$work/err"; then fail "V_Kal.VR3 woanders als in share/q4 gefunden"; fi
grep -q 'V_Kal.VR3' "$work/err" || fail "die Meldung nennt V_Kal.VR3 nicht: $(cat "$work/err")"
# The user's own definition comes first.
cp "$work/V_Kal.VR3" "$run/home/"
"$top/bin/q4" feiertage 2027 >/dev/null || fail "V_Kal.VR3 im Verzeichnis der Einstellungen nicht gefunden"
# The installed q4 finds its iCalendar module in the installation's library folder.
modules=$(find "$top" -name q4ical.so)
[ -n "$modules" ] || fail "q4ical.so fehlt"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20270302\r\nSUMMARY:Neu\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$run/T.ics"
"$top/bin/q4" import "$run/T.TQ4" "$run/T.ics" >/dev/null 2>"$work/err" || fail "q4 import .ics: $(cat "$work/err")"
[ "$("$top/bin/q4" termine "$run/T.TQ4" | cut -f5)" = "Neu" ] || fail "q4 import .ics: kein Termin"
# And its sync module: a server that is not there is named as such, not the module.
[ -n "$(find "$top" -name q4sync.so)" ] || fail "q4sync.so fehlt"
if "$top/bin/q4" abgleich "$run/T.TQ4" http://127.0.0.1:9/kal/ >/dev/null 2>"$work/err"; then fail "q4 abgleich ohne Server gelungen"; fi
grep -q 'nicht erreichbar' "$work/err" || fail "q4 abgleich: $(cat "$work/err")"
echo "Installation unter $prefix geprüft"
