"""Skills: the hub catalogue and the skills installed in the agent home."""
