#!/bin/sh
# Runs the sound loader's fuzz target for the given number of seconds,
# starting from the committed seeds (tests/fuzz/corpus, never written) and
# the inputs earlier runs found (BUILD/fuzz-corpus). A crash leaves its input
# in BUILD/ and fails.
#
#   tests/fuzz/run.sh BUILD SECONDS
set -eu
build=$1
seconds=$2
cd "$(dirname "$0")/../.."
mkdir -p "$build/fuzz-corpus"
# SDL's decoder may size a buffer from a header; far above what a few KB
# of input justifies is a finding, so the limits stay at libFuzzer's own.
exec "$build/tests/fuzz/sound_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/" "$build/fuzz-corpus" tests/fuzz/corpus
