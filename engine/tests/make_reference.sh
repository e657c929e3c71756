#!/bin/bash
# make_reference.sh ESPEAK VOICE TEXT_FILE OUT_WAV
# Debian's espeak program speaking the text file's contents as a text argument, with VOICE
# ("-" for the program's default voice), at its default rate: the reference the engine must match.
set -euo pipefail
espeak=$1 voice=$2 text_file=$3 out=$4
voice_option=()
if [[ $voice != - ]]; then
  voice_option=(-v "$voice")
fi
"$espeak" "${voice_option[@]}" --stdout "$(cat "$text_file")" > "$out.part"
mv "$out.part" "$out"
