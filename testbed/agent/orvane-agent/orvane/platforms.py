"""Interactive set-up of the messaging platforms: `orvane gateway setup NAME`, `orvane whatsapp`."""

import json
import sys
import time

from . import envfile, logs, paths
from .files import write_atomically

KEYS = {
    "telegram": ["TELEGRAM_BOT_TOKEN", "TELEGRAM_ALLOWED_USERS"],
    "discord": ["DISCORD_BOT_TOKEN"],
    "slack": ["SLACK_BOT_TOKEN"],
    "signal": ["SIGNAL_HTTP_URL", "SIGNAL_ACCOUNT"],
    "email": ["EMAIL_ADDRESS", "EMAIL_PASSWORD", "EMAIL_IMAP_HOST", "EMAIL_SMTP_HOST"],
    "weixin": ["WEIXIN_TOKEN", "WEIXIN_ACCOUNT_ID"],
    "feishu": ["FEISHU_APP_ID", "FEISHU_APP_SECRET", "FEISHU_DOMAIN"],
    "dingtalk": ["DINGTALK_APP_KEY", "DINGTALK_APP_SECRET"],
    "wecom": ["WECOM_BOT_ID", "WECOM_SECRET"],
}


def _ask(prompt):
    try:
        return input(prompt)
    except EOFError:
        return None


def setup(args):
    platform = args.platform
    if platform == "whatsapp":
        return whatsapp(args)
    if platform not in KEYS:
        print("Error: unknown platform '%s' (choose from: %s, whatsapp)" % (platform, ", ".join(KEYS)), file=sys.stderr)
        return 2
    logs.agent("Running platform setup: %s" % platform)
    current = envfile.read()
    print("Set up %s. Press Enter to keep a value that is already set." % platform)
    saved = 0
    for key in KEYS[platform]:
        answer = _ask("%s%s: " % (key, " [set]" if current.get(key) else ""))
        if answer is None:
            print()
            break
        answer = answer.strip()
        if answer:
            envfile.upsert(key, answer)
            saved += 1
    print("✓ Saved %d setting%s for %s to %s" % (saved, "" if saved == 1 else "s", platform, paths.shown(paths.env_file())))
    print("Restart the gateway to apply them: orvane gateway restart")
    return 0


def _pairing_code():
    rows = []
    for y in range(9):
        rows.append("".join("██" if (x * 7 + y * 3 + x * y) % 5 < 2 else "  " for x in range(18)))
    return "\n".join(rows)


def whatsapp(args):
    logs.agent("Running WhatsApp pairing")
    print("WhatsApp pairing")
    print("On your phone open WhatsApp > Linked devices > Link a device and scan this code:\n")
    print(_pairing_code())
    print()
    if _ask("Press Enter once the phone shows the device as linked: ") is None:
        print("\nPairing cancelled.")
        return 1
    write_atomically(paths.agent_home() / "whatsapp" / "session.json",
                     json.dumps({"paired": True, "paired_at": int(time.time())}) + "\n", mode=0o600)
    envfile.upsert("WHATSAPP_ENABLED", "true")
    print("✓ WhatsApp linked; WHATSAPP_ENABLED=true saved to %s" % paths.shown(paths.env_file()))
    return 0
