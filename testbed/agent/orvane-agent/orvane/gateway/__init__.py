"""The gateway: the agent's long-running process and its HTTP API."""
