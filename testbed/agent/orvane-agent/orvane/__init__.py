"""Orvane: a command-line AI agent with a gateway and skills."""

__version__ = "0.4.2"
