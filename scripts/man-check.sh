#!/usr/bin/env bash
# man-check.sh PROGRAM PAGE: fails when the man page PAGE (roff, or .gz) leaves out an option
# or a command that PROGRAM's help prints. The help is PROGRAM --help and, for each command it
# lists, PROGRAM COMMAND --help (and one level further) where that succeeds.
#
# What counts, so a new help layout only needs the awk below adapted:
#  - an option is a -x or --name token at the start of a help line ("-h, --help", "-h,--help"
#    and "-a | --all" give both), or in the synopsis (the part before a run of two spaces) of
#    a command's line;
#  - a command is the first word of a line at the outer indentation of a section whose heading
#    (an unindented line ending in ':') says "command", or a bare word of a usage line after
#    the program's name; a line that starts with a known command and a bare word names a
#    command of that command ("prefs list").
# In the page, every option must appear as a whole token anywhere, and every command must start
# a line of a section whose heading says COMMAND.
set -euo pipefail

[ $# -eq 2 ] || {
  echo "usage: man-check.sh PROGRAM PAGE" >&2
  exit 2
}
program=$1
page=$2
name=$(basename "$program")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Prints "option NAME" and "command WORDS" for the help text on stdin; path is the command
# the help belongs to ("" for the program's own).
extract() {
  awk -v path="$1" '
    function lead(s) { match(s, /^ */); return RLENGTH }
    function bare(w) { return w ~ /^[a-z][a-z0-9-]*$/ }
    # Options in a synopsis: every -x/--name token, brackets and "=VALUE" aside.
    function synopsis_options(s,   n, i, words, w) {
      n = split(s, words, /[ \t\[\]|,]+/)
      for (i = 1; i <= n; i++) {
        w = words[i]
        sub(/=.*/, "", w)
        if (w ~ /^--?[A-Za-z][A-Za-z0-9-]*$/) print "option " w
      }
    }
    # A line that names a command: the command, its options and a command of its own.
    function command_line(text,   syn, n, words) {
      syn = text
      sub(/^ +/, "", syn)
      sub(/  .*/, "", syn)
      n = split(syn, words, / +/)
      print "command " prefix words[1]
      known[words[1]] = 1
      if (n > 1 && bare(words[2])) print "command " prefix words[1] " " words[2]
      synopsis_options(syn)
    }
    BEGIN {
      prefix = path == "" ? "" : path " "
      npath = split(path, pathwords, / +/)
      if (path == "") npath = 0
    }
    /^[ \t]*$/ { usage = 0; next }
    {
      line = $0
      gsub(/\t/, "        ", line)
      indent = lead(line)
    }
    # Usage lines: the program, the words of the command this help is for, perhaps a command.
    line ~ /^[Uu]sage:/ { usage = 1; sub(/^[Uu]sage: */, "", line) }
    usage {
      while (line ~ /\[[^][]*\]/) gsub(/\[[^][]*\]/, " ", line)
      n = split(line, words, / +/)
      i = 1
      while (i <= n && words[i] == "") i++
      i++
      for (j = 1; j <= npath && i <= n && words[i] == pathwords[j]; j++) i++
      if (i <= n && bare(words[i])) { print "command " prefix words[i]; known[words[i]] = 1 }
      next
    }
    indent == 0 {
      section = (line ~ /:$/ && tolower(line) ~ /command/) ? "commands" : "other"
      outer = -1
      next
    }
    section == "commands" && outer < 0 { outer = indent }
    section == "commands" && indent == outer {
      w = line
      sub(/^ +/, "", w)
      sub(/ .*/, "", w)
      if (bare(w)) { command_line(line); next }
    }
    {
      rest = substr(line, indent + 1)
      first = rest
      sub(/ .*/, "", first)
      if (first in known) { command_line(line); next }
      while (match(rest, /^--?[A-Za-z][A-Za-z0-9-]*/)) {
        print "option " substr(rest, 1, RLENGTH)
        rest = substr(rest, RLENGTH + 1)
        if (!match(rest, /^(,|[ ]*\|)[ ]*-/)) break
        rest = substr(rest, RLENGTH)
      }
    }
  '
}

# The program runs in an empty home, so no help request can touch a real store.
run_help() {
  HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" \
    XDG_CACHE_HOME="$tmp/home/cache" XDG_STATE_HOME="$tmp/home/state" \
    timeout 20 "$program" "$@" --help 2>/dev/null </dev/null
}

run_help >"$tmp/help" || {
  echo "man-check: $name --help failed" >&2
  exit 1
}
extract "" <"$tmp/help" >"$tmp/found"
# Commands' own help, two levels deep; a text the same as its parent's says nothing new.
for level in 1 2; do
  sed -n 's/^command //p' "$tmp/found" | sort -u |
    awk -v level="$level" 'NF == level' >"$tmp/commands"
  while read -r -a words; do
    key=$(tr ' ' _ <<<"${words[*]}")
    [ -e "$tmp/help.$key" ] && continue
    run_help "${words[@]}" >"$tmp/help.$key" || continue
    parent="$tmp/help"
    ((${#words[@]} > 1)) && parent="$tmp/help.$(tr ' ' _ <<<"${words[*]:0:${#words[@]}-1}")"
    cmp -s "$tmp/help.$key" "$parent" && continue
    extract "${words[*]}" <"$tmp/help.$key" >>"$tmp/found"
  done <"$tmp/commands"
done
sort -u "$tmp/found" -o "$tmp/found"
[ -z "${MAN_CHECK_DEBUG:-}" ] || cat "$tmp/found" >&2
grep -q '^option ' "$tmp/found" || {
  echo "man-check: found no option in $name --help; adapt the extraction to its layout" >&2
  exit 1
}

# The page as a reader sees it, in lines too long to wrap or hyphenate.
if [[ "$page" == *.gz ]]; then zcat "$page"; else cat "$page"; fi |
  groff -man -Tascii -P-cbou -rLL=10000n -rHY=0 2>/dev/null >"$tmp/page"
[ -s "$tmp/page" ] || {
  echo "man-check: $page renders as nothing" >&2
  exit 1
}
awk '
  /^[A-Z]/ { commands = ($0 ~ /COMMAND/); next }
  commands { sub(/^ +/, ""); print }
' "$tmp/page" >"$tmp/command-lines"

missing=()
while read -r kind item; do
  if [ "$kind" = option ]; then
    grep -Eq -- "(^|[^A-Za-z0-9-])${item}([^A-Za-z0-9-]|$)" "$tmp/page" || missing+=("option $item")
  else
    grep -Eq -- "^${item}( |\[|$)" "$tmp/command-lines" || missing+=("command $item")
  fi
done <"$tmp/found"

if ((${#missing[@]})); then
  for item in "${missing[@]}"; do
    echo "man-check: $(basename "$page") lacks the $item that $name --help prints" >&2
  done
  exit 1
fi
echo "man-check: $(basename "$page") names all $(grep -c '^option ' "$tmp/found") options and" \
  "$(grep -c '^command ' "$tmp/found") commands of $name's help"
