#!/bin/sh
# Runs the fuzz targets for the given number of seconds each: the sound
# loader, then the core's save states (retro_unserialize), each starting
# from its committed seeds (tests/fuzz/corpus, tests/fuzz/state/corpus, never
# written) and the inputs earlier runs found (BUILD/fuzz-corpus,
# BUILD/state-fuzz-corpus). A crash leaves its input in BUILD/ and fails.
#
#   tests/fuzz/run.sh BUILD SECONDS
set -eu
build=$1
seconds=$2
cd "$(dirname "$0")/../.."
mkdir -p "$build/fuzz-corpus" "$build/state-fuzz-corpus"
# SDL's decoder may size a buffer from a header; far above what a few KB
# of input justifies is a finding, so the limits stay at libFuzzer's own.
"$build/tests/fuzz/sound_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/" "$build/fuzz-corpus" tests/fuzz/corpus
# A save state has one size; a little more lets the fuzzer try longer ones.
exec "$build/tests/fuzz/state/state_fuzz" -max_total_time="$seconds" -max_len=1024 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/state-" "$build/state-fuzz-corpus" tests/fuzz/state/corpus
