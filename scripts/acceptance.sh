#!/usr/bin/env bash
# Runs only the acceptance scenarios (one for each stage of the program, through the real program on
# 64-bit and 32-bit Windows). The full test command, scripts/test.sh, runs them too.
set -euo pipefail
exec bash "$(cd "$(dirname "$0")" && pwd)/test.sh" -L acceptance "$@"
