#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An offline start: the loading screen retries quietly, then asks with the no-network dialog
# (confirm only); each confirm checks once more; once the network is back, confirm leads to the
# main menu.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

cat > "$work/script.txt" <<'SCRIPT'
seconds 3.5
dump
seconds 0.7
dump
seconds 3
dump
click Canvas/PopupModal/btnConfirm
dump
network on
click Canvas/PopupModal/btnConfirm
frames 2
dump
SCRIPT
"$bin" --headless --offline --assets "$src/assets" --data-dir "$work/data" --script "$work/script.txt" \
    > "$work/out.json" 2> "$work/err.txt" || { echo "exit $?"; cat "$work/err.txt"; exit 1; }

python3 - "$work/out.json" <<'PY'
import json, sys
d = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
assert len(d) == 5, len(d)
quiet, asked, waiting, again, online = d
text = "No network connection. Please check your connection and try again."

assert quiet["panels"]["PanelLoading"] == "shown", quiet["panels"]
assert quiet["modal"]["shown"] is False, "the first checks retry without asking"
assert quiet["panels"]["PanelMain"] == "absent"

assert asked["modal"] == {"shown": True, "text": text}, asked["modal"]
assert asked["language"] == "english", asked["language"]
assert "Canvas/PopupModal/btnConfirm" in asked["buttons"], asked["buttons"]
assert "Canvas/PopupModal/buttonClose" not in asked["buttons"], "no cancel: confirm is the way on"
assert asked["buttons"][-1] == "Canvas/PopupModal/btnConfirm", "the dialog is in front"
assert asked["texts"]["Canvas/PopupModal/desc"] == text

assert waiting["modal"]["shown"] is True and waiting["panels"]["PanelMain"] == "absent"

assert again["modal"]["shown"] is True, "still offline: the dialog is back at once"
assert again["panels"]["PanelLoading"] == "shown"

assert online["modal"]["shown"] is False, online["modal"]
assert online["panels"]["PanelLoading"] == "hidden", online["panels"]
assert online["panels"]["PanelMain"] == "shown", online["panels"]
errors = [l for x in d for l in x["log"] if l["level"] == "error"]
assert not errors, errors
print("offline start ok")
PY
