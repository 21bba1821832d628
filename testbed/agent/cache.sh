# Built artefacts of the stand-in agent, shared by all testbed state directories: the published
# git repository and an installed agent home, each keyed by the agent's sources. Sourced by the
# scripts beside it (which run with set -euo pipefail).

agent_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
agent_tree="$agent_dir/orvane-agent"
distro_python="$agent_dir/../distro-bin/python3"

agent_cache_dir() {
  # One cache per checkout, so two checkouts' tests never prune each other's artefacts.
  local dir="${ORVANE_TESTBED_CACHE:-${TMPDIR:-/tmp}/orvane-testbed-cache-$(id -u)-$(printf '%s' "$agent_dir" | md5sum | cut -c1-8)}"
  mkdir -p "$dir"
  printf '%s' "$dir"
}

# Key of everything that ends up in the repository or the installed home: the sources' names,
# sizes and modification times, and the distribution's Python. Sets $agent_key once per shell.
agent_key_init() {
  [ -n "${agent_key:-}" ] && return 0
  agent_key="$(
    cd "$agent_dir"
    {
      find orvane-agent home-templates \( -name __pycache__ -o -name .wheels -o -name .venv \) -prune \
        -o -type f -printf '%p %s %T@\n' | LC_ALL=C sort
      "$distro_python" -c 'import sys; print(sys.executable, sys.version)'
    } | sha256sum | cut -c1-16
  )"
}

agent_version() { sed -n 's/^version = "\(.*\)"$/\1/p' "$agent_tree/pyproject.toml" | head -n1; }

# with_lock NAME COMMAND...: runs COMMAND while holding the cache's lock NAME, so that parallel
# tests build each artefact once.
with_lock() {
  local lock; lock="$(agent_cache_dir)/$1.lock"; shift
  ( flock 9; "$@" ) 9>"$lock"
}

git_quiet() {
  GIT_AUTHOR_NAME="Orvane Team" GIT_AUTHOR_EMAIL="team@orvane.invalid" \
  GIT_COMMITTER_NAME="Orvane Team" GIT_COMMITTER_EMAIL="team@orvane.invalid" \
  GIT_AUTHOR_DATE="2025-01-01T00:00:00Z" GIT_COMMITTER_DATE="2025-01-01T00:00:00Z" \
  git -c init.defaultBranch=main -c advice.detachedHead=false "$@"
}

_build_repo() {
  local repo="$1"
  [ -d "$repo" ] && return 0
  local work; work="$(mktemp -d "$repo.work.XXXXXX")"
  # The tree's .gitignore keeps build output and caches out of the commit.
  cp -a "$agent_tree" "$work/tree"
  (
    cd "$work/tree"
    git_quiet init -q
    git_quiet add -A
    git_quiet commit -q -m "Orvane Agent v$(agent_version)"
    git_quiet tag "v$(agent_version)"
    git_quiet clone -q --bare . "$work/repo.git"
  )
  mv "$work/repo.git" "$repo"
  rm -rf "$work"
  _prune "$repo"
}

# Drops the artefacts of earlier sources beside a newly built one.
_prune() {
  local keep="$1" prefix="${1%-*}" other
  for other in "$prefix"-*; do
    case "$other" in "$keep"|*.lock|*.work.*) ;; *) rm -rf "$other" ;; esac
  done
}

# The published repository (bare), built once per source key.
agent_cached_repo() {
  agent_key_init
  local repo="$(agent_cache_dir)/agent-repo-$agent_key.git"
  with_lock "agent-repo" _build_repo "$repo"
  printf '%s' "$repo"
}

_build_home() {
  local template="$1" repo="$2"
  [ -d "$template" ] && return 0
  local work; work="$(mktemp -d "$template.work.XXXXXX")"
  local home="$work/home" agent="$work/home/.orvane"
  mkdir -p "$agent"/{logs,memories,skills,sessions,cron}
  chmod 700 "$agent"
  git_quiet clone -q --depth 1 "file://$repo" "$agent/orvane-agent"
  (
    cd "$agent/orvane-agent"
    "$distro_python" -m venv .venv
    PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_INDEX=1 .venv/bin/pip install -q -e '.[all]'
  )
  cp "$agent_dir/home-templates/config.yaml" "$agent/config.yaml"
  cp "$agent_dir/home-templates/env" "$agent/.env"
  for skill in pdf web-search github-issues; do
    HOME="$home" ORVANE_TESTBED= "$agent/orvane-agent/.venv/bin/orvane" skills install "$skill" >/dev/null
  done
  rm -f "$agent/logs/agent.log"
  printf '%s\n' "$home" > "$work/home-path"
  # Python writes byte-code caches beside the sources; made now, they are copied with the rest.
  "$agent/orvane-agent/.venv/bin/python" -m compileall -q "$agent/orvane-agent/orvane" >/dev/null
  mv "$work" "$template"
  _prune "$template"
}

# An agent home (.orvane with checkout, virtual environment, config files and skills) as the
# installer leaves it, built once per source key. Prints the folder that holds home/.
agent_cached_home() {
  agent_key_init
  local repo; repo="$(agent_cached_repo)"
  local template="$(agent_cache_dir)/agent-home-$agent_key"
  with_lock "agent-home" _build_home "$template" "$repo"
  printf '%s' "$template"
}
