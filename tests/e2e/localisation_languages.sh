#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in each language: a stored "lang" of malay shows the main menu, the settings
# panel and the no-network dialog in Malay; without a stored choice the device language
# decides (Filipino locale -> Filipino, C locale -> English).
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

store_lang() {  # data folder with the player's language choice
    mkdir -p "$1"
    sqlite3 "$1/settings.db" "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY,
      kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value NOT NULL);
      INSERT OR REPLACE INTO entries VALUES ('lang', 'string', '$2');"
}
run() {  # run DATA_DIR SCRIPT_TEXT [env...]
    local data="$1" script="$2"; shift 2
    printf '%b' "$script" > "$work/script.txt"
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES "$@" \
        "$bin" --headless --assets "$src/assets" --data-dir "$data" --script "$work/script.txt"
}

store_lang "$work/ms" malay
run "$work/ms" 'network on\nseconds 8\ndump\n' LANG=en_US.UTF-8 > "$work/ms.json"
# A second start: the first-run spotlight is over, so the settings button takes the click.
run "$work/ms" 'network on\nseconds 8\nclick Canvas/PanelsRoot/PanelMain/BtnSet\nframes 30\ndump\n' \
    LANG=en_US.UTF-8 >> "$work/ms.json"
python3 - "$work/ms.json" <<'PY'
import json, sys
menu, settings = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
assert menu["language"] == "malay", menu["language"]
assert menu["panels"]["PanelMain"] == "shown", menu["panels"]
texts = menu["texts"]
assert texts["Canvas/PanelsRoot/PanelMain/BtnStart/label"] == "Main", texts
assert texts["Canvas/PanelsRoot/PanelMain/BtnSet/label"] == "Tetapan", texts
assert settings["panels"]["PanelSet"] == "shown", settings["panels"]
shown = set(settings["texts"].values())
for want in ("Muzik", "Getaran", "Bahasa"):
    assert want in shown, (want, settings["texts"])
assert "Music" not in shown and "Settings" not in shown, settings["texts"]
PY

run "$work/ms" 'network off\nseconds 6\ndump\n' LANG=en_US.UTF-8 > "$work/offline.json"
python3 - "$work/offline.json" <<'PY'
import json, sys
d = json.loads(open(sys.argv[1]).readline())
assert d["modal"]["shown"], d["modal"]
assert d["modal"]["text"].startswith("Tiada sambungan rangkaian"), d["modal"]
PY

run "$work/fil" 'network on\nseconds 8\ndump\n' LANG=fil_PH.UTF-8 > "$work/fil.json"
run "$work/en" 'network on\nseconds 8\ndump\n' LANG=C > "$work/en.json"
python3 - "$work/fil.json" "$work/en.json" <<'PY'
import json, sys
fil = json.loads(open(sys.argv[1]).readline())
en = json.loads(open(sys.argv[2]).readline())
assert fil["language"] == "filipino", fil["language"]
assert fil["texts"]["Canvas/PanelsRoot/PanelMain/BtnStart/label"] == "Maglaro", fil["texts"]
assert en["language"] == "english", en["language"]
assert en["texts"]["Canvas/PanelsRoot/PanelMain/BtnStart/label"] == "Play", en["texts"]
PY
echo "localisation languages ok"
