#!/bin/sh
# The manual page of a program, made from its own --help text by help2man, compressed.
# Usage: make-man.sh PROGRAM SECTION "WHAT IT IS" VERSION OUT.gz
set -e
program=$1 section=$2 name=$3 version=$4 out=$5
# The page names the program as a user types it, so it runs by name from its own folder.
PATH="$(dirname "$program"):$PATH" help2man --no-info --section="$section" --version-string="$version" \
  --name="$name" "$(basename "$program")" >"$out.page"
gzip -9n -c "$out.page" >"$out"
rm -f "$out.page"
