#!/usr/bin/env bash
# man_check_test.sh MAN_CHECK FIXTURE_DIR [PLINKORA PAGE PLINKORA_CLI PAGE]: man-check.sh on a
# table of man pages, each a working page with one thing taken out, against a program with
# CLI11's help layout and, when given, the real programs and their pages.
set -uo pipefail
check=$1
fixture=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

game=$fixture/game
cases=(
  # name | program | page | sed script taking something out | status | what it says
  "complete|$game|$fixture/game.6||0|names all 8 options and 4 commands of game's help"
  "option of a command of a command|$game|$fixture/game.6|s/ .fR.\\\\fP\\\\-\\\\-raw.fR.\\\\fP//|1|lacks the option --raw"
  "short alias|$game|$fixture/game.6|s/^\\.BR \\\\-h \", \" /.B /|1|lacks the option -h that"
  "option of a command|$game|$fixture/game.6|s/\\\\-\\\\-export\\\\-moves//|1|lacks the option --export-moves"
  "command of a command|$game|$fixture/game.6|/prefs get/d|1|lacks the command prefs get"
  "command in prose only|$game|$fixture/game.6|/^\\.B records/d|1|lacks the command records that"
  "nothing to read off the help|prose:$game|$fixture/game.6||1|found no option in game --help"
)
if [ $# -eq 6 ]; then
  cases+=(
    "plinkora|$3|$4||0|names all"
    "plinkora without an option|$3|$4|s/\\\\-\\\\-keyboard/--key/g|1|lacks the option --keyboard"
    "plinkora without a command|$3|$4|/^\\.B notifications/d|1|lacks the command notifications"
    "plinkora-cli|$5|$6||0|names all"
    "plinkora-cli without a command|$5|$6|/review/d|1|lacks the command review"
  )
fi

failed=0
for row in "${cases[@]}"; do
  IFS='|' read -r name program page edit status says <<<"$row"
  env=()
  if [[ "$program" == prose:* ]]; then
    program=${program#prose:}
    env=(FIXTURE_HELP=prose)
  fi
  sed -e "$edit" "$page" >"$tmp/page.6"
  output=$(env "${env[@]}" bash "$check" "$program" "$tmp/page.6" 2>&1)
  got=$?
  if [ "$got" -ne "$status" ] || ! grep -Fq -- "$says" <<<"$output"; then
    echo "FAIL $name: status $got (wanted $status), said:" >&2
    echo "$output" >&2
    failed=1
  else
    echo "ok   $name"
  fi
done
exit "$failed"
