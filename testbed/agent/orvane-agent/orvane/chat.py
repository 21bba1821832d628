"""The bare `orvane`: an interactive conversation in the terminal."""

import json
import time

from . import __version__, config, logs, paths
from .gateway import responses


def run(args):
    try:
        model = config.model_name(config.load())
    except config.ConfigError as e:
        print("Error: " + str(e))
        return 1
    session = paths.sessions_dir() / ("%s.jsonl" % time.strftime("%Y%m%d-%H%M%S"))
    session.parent.mkdir(parents=True, exist_ok=True)
    print("Orvane Agent v%s (model %s)" % (__version__, model))
    print("Type a message, or /exit to leave.")
    turn = 0
    while True:
        try:
            text = input("> ").strip()
        except EOFError:
            print()
            break
        if text in ("/exit", "/quit", "exit", "quit"):
            break
        if not text:
            continue
        turn += 1
        logs.agent("Processing message (model %s)" % model)
        answer = responses.reply(text, [], turn)
        print(answer)
        with open(session, "a", encoding="utf-8") as f:
            f.write(json.dumps({"role": "user", "content": text}, ensure_ascii=False) + "\n")
            f.write(json.dumps({"role": "assistant", "content": answer}, ensure_ascii=False) + "\n")
    print("Bye.")
    return 0
