#!/bin/sh
# shard.sh <test binary> <index> <count>: runs one slice of a test binary's
# tests. When GTEST_OUTPUT names a folder ("xml:<dir>/"), the slice writes
# <binary>_<index>.xml there, so that slices running at the same moment do
# not pick the same file name.
bin=$1
GTEST_SHARD_INDEX=$2
GTEST_TOTAL_SHARDS=$3
export GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS
case "${GTEST_OUTPUT:-}" in
  */) GTEST_OUTPUT="${GTEST_OUTPUT}$(basename "$bin")_$2.xml"; export GTEST_OUTPUT ;;
esac
exec "$bin" --gtest_color=no
