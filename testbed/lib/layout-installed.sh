# The agent installed in the distribution "Ubuntu" as the installer leaves it: the checkout of
# the published repository with its virtual environment, config.yaml and .env from the initial
# templates, the agent home's folders and a few skills; the gateway stopped.
# Sourced by scenarios, with $root the testbed folder and the layers of layouts.sh loaded.

# The copy comes from a template home built once per version of the agent's sources.
layout_installed() {
  layout_fresh
  install_agent Ubuntu
}

# install_agent NAME: puts the installed agent into the home of distribution NAME.
install_agent() {
  local home; home="$(distro_dir "$1")/home"
  local repo_url="${ORVANE_AGENT_REPO_URL:-file://$ORVANE_TESTBED/published/orvane-agent.git}"
  case "$repo_url" in
    "file://$ORVANE_TESTBED/"*) "$root/agent/publish" "${repo_url#file://}" >/dev/null ;;
  esac
  local template; template="$(bash -c '. "$1/agent/cache.sh" && agent_cached_home' _ "$root")"
  rm -rf "$home/.orvane"
  cp -a "$template/home/.orvane" "$home/.orvane"
  "$root/distro-bin/python3" "$root/agent/relocate" "$home/.orvane/orvane-agent/.venv" "$(cat "$template/home-path")" "$home"
  git -C "$home/.orvane/orvane-agent" remote set-url origin "$repo_url"
}

# agent_on_path NAME: also puts the agent's command on the distribution's search path (the
# installer leaves it inside the virtual environment only).
agent_on_path() {
  ln -sf "$(distro_dir "$1")/home/.orvane/orvane-agent/.venv/bin/orvane" "$(distro_dir "$1")/bin/orvane"
}
