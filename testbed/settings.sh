# Back-end settings pointed at the testbed (sourced by testbed/activate).
# Each stand-in adds the variables that point the back end at it.

# The stand-in agent: the repository the installer clones (published into the state directory)
# and the bearer token that its gateway checks and the page sends.
export ORVANE_AGENT_REPO_URL="file://$ORVANE_TESTBED/published/orvane-agent.git"
export ORVANE_GATEWAY_TOKEN="${ORVANE_GATEWAY_TOKEN:-quilvo-drape-5813}"
"$ORVANE_TESTBED_ROOT/agent/publish" "$ORVANE_TESTBED/published/orvane-agent.git" >/dev/null
