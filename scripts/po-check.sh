#!/usr/bin/env bash
# po-check.sh template SOURCE_ROOT OUT.pot: the translators' template from the words the game's
#   libraries mark (N_ for words kept in English and translated as drawn, Tr and TrN for words
#   translated where they are used).
# po-check.sh check SOURCE_ROOT PO_DIR: fails, saying which and why, when a language of
#   PO_DIR/LINGUAS is behind the sources (a marked word it lacks, leaves untranslated or marks
#   fuzzy), or when a translation drops or invents a placeholder ("{0}") of its English, or
#   when PO_DIR/plinkora.pot is not the template of the sources.
set -euo pipefail

usage() {
  echo "usage: po-check.sh template SOURCE_ROOT OUT.pot | check SOURCE_ROOT PO_DIR" >&2
  exit 2
}
[ $# -eq 3 ] || usage
mode=$1
root=$2

# The libraries whose words a player reads; tools and the engine speak to developers.
folders=(ads app board context gameplay items platform promo scene services shell shell_base)

template() {
  local out version
  out=$(realpath -m "$1")
  version=$(sed -n 's/^project(Plinkora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  local sources=()
  local folder
  for folder in "${folders[@]}"; do
    [ -d "$root/$folder" ] || continue
    while IFS= read -r file; do sources+=("$file"); done < <(
      cd "$root" && find "$folder" -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
  done
  [ ${#sources[@]} -gt 0 ] || {
    echo "po-check: no sources under $root" >&2
    return 1
  }
  # None of the words is a printf format, whatever a % in them looks like.
  (cd "$root" && xgettext --language=C++ --from-code=UTF-8 --keyword --keyword=N_ \
    --keyword=Tr --keyword=TrN:1,2 --flag=N_:1:no-c-format --flag=Tr:1:no-c-format \
    --flag=TrN:1:no-c-format --flag=TrN:2:no-c-format --add-comments=TRANSLATORS: \
    --add-location=file --package-name=Plinkora --package-version="${version:-0}" \
    "--copyright-holder=The Plinkora developers" \
    --msgid-bugs-address=https://plinkora.invalid/ --output="$out" "${sources[@]}")
}

# The po file with every entry but the header flagged as a brace format, so msgfmt's own
# format check holds each translation to its English's placeholders, none dropped or added.
braced() {
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
    !/(^|\n)msgid ""\nmsgstr/ { sub(/(^|\n)msgid /, "\n#, python-brace-format\nmsgid ") }
    { print }' "$1"
}

case $mode in
  template)
    template "$3"
    ;;
  check)
    podir=$3
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    template "$tmp/fresh.pot"
    failed=0
    # The same words both ways: none missing from the template, none left over in it.
    if ! msgcmp --use-untranslated "$podir/plinkora.pot" "$tmp/fresh.pot" 2>"$tmp/err" ||
      ! msgcmp --use-untranslated "$tmp/fresh.pot" "$podir/plinkora.pot" 2>>"$tmp/err"; then
      echo "po-check: $podir/plinkora.pot is not the sources' template (make it again:" \
        "the plinkora-pot target)" >&2
      sed 's/^/  /' "$tmp/err" >&2
      failed=1
    fi
    mapfile -t languages < <(grep -v '^#' "$podir/LINGUAS" | grep .)
    for language in "${languages[@]}"; do
      po=$podir/$language.po
      if [ ! -f "$po" ]; then
        echo "po-check: $po is missing" >&2
        failed=1
        continue
      fi
      # Every marked word, translated and not fuzzy.
      if ! msgcmp "$po" "$tmp/fresh.pot" 2>"$tmp/err"; then
        echo "po-check: $language lacks translations:" >&2
        sed 's/^/  /' "$tmp/err" >&2
        failed=1
      fi
      braced "$po" >"$tmp/$language.po"
      if ! msgfmt --check --output-file=/dev/null "$tmp/$language.po" 2>"$tmp/err"; then
        echo "po-check: $language's translations do not keep their English's placeholders:" >&2
        sed "s|$tmp/$language.po|$po|; s/^/  /" "$tmp/err" >&2
        failed=1
      fi
    done
    [ $failed -eq 0 ] && echo "po-check: ${#languages[@]} languages, each complete and sound"
    exit $failed
    ;;
  *)
    usage
    ;;
esac
