#!/usr/bin/env bash
# po_check_test.sh PO_CHECK FIXTURE_DIR [SOURCE_ROOT]: po-check.sh on a table of copies of a
# small source tree and its German translation, each sound but for one fault, and, when
# given, on the game's own sources and translations.
set -uo pipefail
check=$1
fixture=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

po=po/de.po
cases=(
  # name | file | sed script making the fault | status | what it says
  "sound|||0|1 languages, each complete and sound"
  "a dropped placeholder|$po|s/\"Rekord {0}\"/\"Rekord\"/|1|argument '0' doesn't exist in 'msgstr'"
  "an invented placeholder|$po|s/\"Spielen\"/\"Spielen {1}\"/|1|do not keep their English's placeholders"
  "a plural form's placeholder|$po|s/\"{0} Züge\"/\"{1} Züge\"/|1|do not keep their English's placeholders"
  "an untranslated word|$po|s/\"Spielen\"/\"\"/|1|de lacks translations"
  "a fuzzy word|$po|0,/no-c-format/s//fuzzy, no-c-format/|1|de lacks translations"
  "a word the sources dropped|app/Words.cpp|/N_(\"Play\")/d|1|is not the sources' template"
  "a word new in the sources|app/Words.cpp|s/N_(\"Play\")/N_(\"Replay\")/|1|is not the sources' template"
  "a language with no po file|po/LINGUAS|\$a fr|1|po/fr.po is missing"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name file script status words <<<"$entry"
  rm -rf "$tmp/tree"
  cp -r "$fixture" "$tmp/tree"
  [ -z "$file" ] || sed -i "$script" "$tmp/tree/$file"
  out=$(bash "$check" check "$tmp/tree" "$tmp/tree/po" 2>&1)
  got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$words" <<<"$out"; then
    echo "FAIL $name: status $got (want $status), wanted \"$words\" in:"
    sed 's/^/    /' <<<"$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done

if [ $# -eq 3 ]; then
  if out=$(bash "$check" check "$3" "$3/po" 2>&1); then
    echo "ok   the game's translations: $out"
  else
    echo "FAIL the game's translations:"
    sed 's/^/    /' <<<"$out"
    failures=$((failures + 1))
  fi
fi
exit $((failures > 0))
