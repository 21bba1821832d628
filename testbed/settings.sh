# Back-end settings pointed at the testbed (sourced by testbed/activate).
# Each stand-in adds the variables that point the back end at it.

# The stand-in agent: the repository the installer clones (published into the state directory)
# and the bearer token that its gateway checks and the page sends.
export ORVANE_AGENT_REPO_URL="file://$ORVANE_TESTBED/published/orvane-agent.git"
export ORVANE_GATEWAY_TOKEN="${ORVANE_GATEWAY_TOKEN:-quilvo-drape-5813}"
[ -d "$ORVANE_TESTBED/published/orvane-agent.git" ] ||
  "$ORVANE_TESTBED_ROOT/agent/publish" "$ORVANE_TESTBED/published/orvane-agent.git" >/dev/null

# The stand-in skills mirror (testbed/mirror/start), once started in this state directory: its
# loopback address and the test CA that the back end trusts for it (values set before win;
# an empty CA means the system's store).
if [ -f "$ORVANE_TESTBED/mirror/port" ]; then
  export ORVANE_SKILLS_MIRROR_URL="${ORVANE_SKILLS_MIRROR_URL:-https://127.0.0.1:$(<"$ORVANE_TESTBED/mirror/port")}"
  export ORVANE_SKILLS_MIRROR_CA="${ORVANE_SKILLS_MIRROR_CA-$ORVANE_TESTBED/mirror/ca.pem}"
fi

# The agent's latest release (testbed/release/start), once started in this state directory; until
# then a loopback port where nothing listens, so the update check never leaves the machine.
# Set anew each time, so that a release started after activation is picked up.
if [ -f "$ORVANE_TESTBED/release/port" ]; then
  export ORVANE_AGENT_RELEASE_API_URL="http://127.0.0.1:$(<"$ORVANE_TESTBED/release/port")/repos/orvane/orvane-agent/releases/latest"
else
  export ORVANE_AGENT_RELEASE_API_URL="http://127.0.0.1:9/repos/orvane/orvane-agent/releases/latest"
fi
