#!/usr/bin/env bash
# Two programs on one program directory, 20 times each (or $1 times): two scans at once,
# and the window plus a scan, each over 20,000 user lines and 300 new tables whose
# information is taken over. Prints the tests' verdicts; every run must keep every line.
# Usage: bench/concurrent_runs.sh [RUNS] [BUILD_DIR]
set -euo pipefail
runs=${1:-20}
build=${2:-build}
export TABLECRATE_CONCURRENT_RUNS=$runs
export TABLECRATE_CLI=$build/Tablecrate/tablecrate-cli
export QT_QPA_PLATFORM=offscreen
time "$build/tests/model/model_tests" --gtest_filter='ConcurrentWriters.TwoScansAtOnceKeepEveryUserLine'
time "$build/tests/gui/gui_tests" TestSingleInstance windowAndScanAtOnceKeepEveryUserLine
