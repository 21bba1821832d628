#!/usr/bin/env bash
# Browser tests in the window's own engine: the window's automation test build
# (orvane-manager-automation) started by WebKitWebDriver and driven by selenium-webdriver,
# under Xvfb, on the testbed.
set -euo pipefail
cd "$(dirname "$0")/.."
# The test window, with dist/ brought up to date by the same step that embeds it.
scripts/build.sh orvane-manager-automation
# One file at a time: the chat test starts the gateway on its fixed port.
exec xvfb-run -a -s '-screen 0 1440x900x24' node --test --test-concurrency=1 e2e-webkit/
