#!/usr/bin/env bash
# End-to-end tests of the built page in Debian's chromium (playwright-core) against the real
# back end through the test bridge, on the testbed. Screenshots land in test-results/e2e/.
set -euo pipefail
cd "$(dirname "$0")/.."
# The bridge, and dist/ brought up to date by the same step that embeds it into the window.
scripts/build.sh orvane-test-bridge orvane_page_assets
# One file at a time: several start the gateway on its fixed port.
exec node --test --test-concurrency=1 e2e/
