// SPDX-License-Identifier: MIT
#include "ui/PanelRecords.h"

#include <cstdio>
#include <string>

#include "game/TumbleProgress.h"
#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/RunRecords.h"
#include "ui/GameUtil.h"

// Fills the records panel from the stored runs each time it is enabled, so runs added since the
// last opening appear. OnEnable reads the list once, takes its first entry as the best run, then
// fills one row per run and hides the rows left over. Tumble's line comes from a separate store,
// loaded afresh. All dates pass through ShownDate.
REGISTER_COMPONENT(PanelRecords);

namespace {
void setText(GameObject* row, const char* child, const std::string& text) {
    if (GameObject* g = row->Find(child))
        if (Text* t = g->GetComponent<Text>()) t->text = text;
}
}  // namespace

std::string PanelRecords::ShownDate(const std::string& stored) {
    auto when = RunRecords::ReadStamp(stored);
    if (!when) return "-";
    // The year is tested in local time, where the unset clock may read 1969 or 1970; the limit of
    // 2000 catches both.
    DateTime local = when->ToLocalTime();
    // Earlier versions dated runs by a clock that was never set: 1 January 1970.
    if (local.Year() < 2000) return "-";
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", local.Hour(), local.Minute());
    std::string date =
        i18n::t("record_date", std::to_string(local.Day()),
                i18n::t("month" + std::to_string(local.Month())), std::to_string(local.Year()));
    return i18n::t("record_when", date, time);
}

void PanelRecords::Start() {
    if (Button* b = close.get())
        b->AddListener([] {
            GameUtil::PlayTap();
            PanelRecords::Hide();
        });
}

void PanelRecords::OnEnable() {
    std::vector<StoredRun> runs = RunRecords::List();
    bool any = !runs.empty();
    if (GameObject* e = empty.get()) e->SetActive(!any);
    // Gives best something to refer to when the list is empty, since front() needs at least one
    // run. Its fields are never shown, as each use tests any first.
    const StoredRun none;
    const StoredRun& best = any ? runs.front() : none;
    if (Text* t = bestLevel.get())
        t->text = any ? i18n::t("level_n", std::to_string(best.level)) : "-";
    if (Text* t = bestScore.get()) t->text = any ? std::to_string(best.score) : "-";
    if (Text* t = bestDate.get()) t->text = any ? ShownDate(best.date) : "";
    if (Text* t = tumbleBest.get()) {
        TumbleProgress tumble;
        tumble.Load();
        int stars = 0;
        for (auto [level, n] : tumble.allStars()) stars = mathf::SaturatingAdd(stars, n);
        // The stored level counts from 0: 0 gives the text for no best yet, and 4 is shown as 5.
        t->text =
            tumble.level() == 0
                ? i18n::t("tumble_best_none")
                : i18n::t("tumble_best", std::to_string(mathf::SaturatingAdd(tumble.level(), 1)),
                          std::to_string(stars));
    }
    GameObject* list = rows.get();
    if (!list) return;
    // The scene sets how many rows there are. With 3 runs, rows 0 to 2 are filled and the others
    // switched off; runs beyond the last row are not shown.
    for (int i = 0; i < list->childCount(); ++i) {
        GameObject* row = list->GetChild(i);
        bool shown = i < static_cast<int>(runs.size());
        row->SetActive(shown);
        if (!shown) continue;
        const StoredRun& r = runs[static_cast<size_t>(i)];
        setText(row, "rank", std::to_string(i + 1));
        setText(row, "level", i18n::t("level_n", std::to_string(r.level)));
        setText(row, "score", std::to_string(r.score));
        setText(row, "date", ShownDate(r.date));
    }
}

void PanelRecords::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "bestLevel", bestLevel);
    ctx.read(j, "bestScore", bestScore);
    ctx.read(j, "bestDate", bestDate);
    ctx.read(j, "tumbleBest", tumbleBest);
    ctx.read(j, "rows", rows);
    ctx.read(j, "empty", empty);
    ctx.read(j, "close", close);
}
