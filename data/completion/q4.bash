# bash completion of q4: the commands, each command's options, and file names by extension
# (appointment files .TQ4, calendar definitions .VR3, exchange formats, PDF).

_q4_commands="datum ostern mond feiertage frei werktage werktag info kalender trenne umbruch regel makro
termine heute neu import export abgleich pruefe packe umstellen plane status jahr tage"
_q4_common="-s -k -i --passwort --help -h --"
_q4_placing="--doppelt --verschieben --kuerzen --raster-egal"
# Whether an option of a command takes the next word as its value (regel's --text does not).
_q4_takes_value() {
  case $1 in
    -k | -s | -t | -b | -n | --passwort | --regel | --ab | --datum | --zeit | --dauer | --von | --bis | \
      --voranzeige | --jahr | --einstellungen | --pdf | --termine | --benutzer) return 0 ;;
    --text) [ "$2" != regel ] ;;
    *) return 1 ;;
  esac
}

# The options of one command beside the common ones.
_q4_options() {
  case $1 in
    datum) echo "-t" ;;
    feiertage) echo "--tabelle" ;;
    trenne) echo "--positionen" ;;
    umbruch) echo "-b --trennung --details" ;;
    regel) echo "--regel --ab -n --text" ;;
    makro) echo "--datum --zeit --dauer --regel" ;;
    termine) echo "--von --bis --text --gross" ;;
    heute) echo "--voranzeige --vergangene" ;;
    neu | import) echo "$_q4_placing" ;;
    abgleich) echo "--benutzer --statistik" ;;
    plane) echo "--bis $_q4_placing" ;;
    jahr) echo "--einstellungen --jahr --pdf" ;;
    tage) echo "--einstellungen --von --bis --termine --pdf" ;;
  esac
}

# Files whose names end in one of the extensions (any letter case), and folders to go into.
_q4_files() {
  local ext=$1 cur=$2 IFS=$'\n' name
  COMPREPLY=()
  for name in $(compgen -f -- "$cur"); do
    if [ -d "$name" ]; then
      COMPREPLY+=("$name/")
    elif [[ ${name,,} =~ \.($ext)$ ]]; then
      COMPREPLY+=("$name")
    fi
  done
  [ ${#COMPREPLY[@]} -eq 1 ] && [[ ${COMPREPLY[0]} == */ ]] && compopt -o nospace 2>/dev/null
  return 0
}

_q4() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local command=${COMP_WORDS[1]}
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    mapfile -t COMPREPLY < <(compgen -W "$_q4_commands --help -h --version" -- "$cur")
    return 0
  fi
  case $prev in
    -k) _q4_files "vr3" "$cur"; return 0 ;;
    --termine) _q4_files "tq4" "$cur"; return 0 ;;
    --einstellungen | --pdf) _q4_files "pdf" "$cur"; return 0 ;;
    -s) mapfile -t COMPREPLY < <(compgen -W "G E J M N H F" -- "$cur"); return 0 ;;
  esac
  _q4_takes_value "$prev" "$command" && return 0
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_q4_options "$command") $_q4_common" -- "$cur")
    return 0
  fi
  # The place of the word among the arguments that are neither options nor their values.
  local i word position=0
  for ((i = 2; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if _q4_takes_value "$word" "$command"; then
      ((i++))
    elif [[ $word != -* ]]; then
      ((position++))
    fi
  done
  case $command in
    termine | heute | neu | pruefe | packe | umstellen | plane | status | abgleich)
      [ $position -eq 0 ] && _q4_files "tq4" "$cur" ;;
    import | export)
      if [ $position -eq 0 ]; then _q4_files "tq4" "$cur"; elif [ $position -eq 1 ]; then _q4_files "tq4|dbf|txt|ics" "$cur"; fi ;;
  esac
  return 0
}

complete -F _q4 q4
