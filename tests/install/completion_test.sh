#!/usr/bin/env bash
# Loads the bash completion of q4 into bash and completes typed command lines in a folder of
# sample files; the commands offered are those q4 --help lists. The zsh completion is parsed
# by zsh where it is installed.
# Usage: completion_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail
export LC_ALL=C
source_dir=$1
bin=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cd "$work"
mkdir -p Ablage
touch TERMINE.TQ4 alt.tq4 Feiertage.VR3 notiz.txt ferien.ics druck.PDF

# shellcheck source=/dev/null
source "$source_dir/data/completion/q4.bash"
complete -p q4 >/dev/null || { echo "FEHLER: keine Vervollständigung für q4" >&2; exit 1; }

# The words offered for a command line whose last word is being completed, sorted on one line.
offered() {
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _q4
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
  local got
  got=$(offered "$1")
  if [ "$got" != "$2" ]; then
    echo "FEHLER: '$1' bietet '$got' statt '$2'" >&2
    failures=$((failures + 1))
  fi
}

expect "q4 fei" "feiertage"
expect "q4 werk" "werktag werktage"
expect "q4 --v" "--version"
expect "q4 feiertage --t" "--tabelle"
expect "q4 neu TERMINE.TQ4 --d" "--doppelt"
expect "q4 plane TERMINE.TQ4 --" "-- --bis --doppelt --help --kuerzen --passwort --raster-egal --verschieben"
expect "q4 heute " "Ablage/ TERMINE.TQ4 alt.tq4"
expect "q4 heute TERMINE.TQ4 " ""
expect "q4 heute --voranzeige " ""
expect "q4 heute --voranzeige 3 " "Ablage/ TERMINE.TQ4 alt.tq4"
expect "q4 import TERMINE.TQ4 " "Ablage/ TERMINE.TQ4 alt.tq4 ferien.ics notiz.txt"
expect "q4 export -i TERMINE.TQ4 f" "ferien.ics"
expect "q4 feiertage -k " "Ablage/ Feiertage.VR3"
expect "q4 tage --pdf " "Ablage/ druck.PDF"
expect "q4 tage --termine a" "alt.tq4"
expect "q4 datum -s " "E F G H J M N"
expect "q4 termine TERMINE.TQ4 --text " ""
expect "q4 regel --text " ""

# Every command q4 knows is offered, and no other.
known=$("$bin/q4" --help | sed -n '/^Befehle:/,/^$/p' | awk 'NF && !/^Befehle:/ {print $1}' | sort | tr '\n' ' ')
[ -n "$known" ] || { echo "FEHLER: q4 --help nennt keine Befehle" >&2; exit 1; }
known="--help --version -h $known"
known=$(tr ' ' '\n' <<<"$known" | grep . | sort | tr '\n' ' ' | sed 's/ $//')
expect "q4 " "$known"

if command -v zsh >/dev/null; then
  zsh -n "$source_dir/data/completion/_q4" || { echo "FEHLER: _q4 ist kein gültiges zsh" >&2; failures=$((failures + 1)); }
  # compinit takes the function for q4 from its #compdef line.
  taken=$(zsh -f -c 'fpath=("$1" $fpath); autoload -U compinit; compinit -u -D; print -r -- ${_comps[q4]}' zsh \
    "$source_dir/data/completion")
  zsh_commands=$(sed -n "/^commands=(/,/^)/s/^  '\([a-z]*\):.*/\1/p" "$source_dir/data/completion/_q4" | sort | tr '\n' ' ')
  [ "--help --version -h $zsh_commands" = "$known " ] ||
    { echo "FEHLER: _q4 nennt die Befehle '$zsh_commands'" >&2; failures=$((failures + 1)); }
  [ "$taken" = _q4 ] || { echo "FEHLER: zsh nimmt _q4 nicht für q4 ('$taken')" >&2; failures=$((failures + 1)); }
fi
[ "$failures" -eq 0 ] || exit 1
echo "Vervollständigung geprüft"
