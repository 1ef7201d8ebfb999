// SPDX-License-Identifier: MIT
#include "sim/Simulator.h"

#include <sstream>
#include <stdexcept>

#include "app/HeadlessGame.h"
#include "game/GameManager.h"
#include "game/Levels.h"
#include "game/LevelsData.h"
#include "game/PanelGame.h"
#include "game/TumbleJar.h"
#include "game/TumbleMode.h"
#include "game/TumbleProgress.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "player/PlayerData.h"
#include "sim/BoardModel.h"
#include "sim/TumbleForecast.h"

namespace {
const std::string kPanels = "Canvas/PanelsRoot/";
const std::string kBottom = kPanels + "PanelGame/Bottom/";

// A missing GameManager reads as "not yet", so the waits built on this keep waiting.
bool canPlay() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->canPlay;
}
}  // namespace

// The result depends on these three numbers alone, so different strategies playing the same
// campaign number get the same seed for the same level and attempt.
uint64_t Simulator::DealSeed(uint64_t campaign, int level, int attempt) {
    // splitmix64 over the three numbers: neighbouring campaigns get unrelated deals.
    uint64_t x = campaign * 0x9E3779B97F4A7C15ull +
                 static_cast<uint64_t>(level) * 0xBF58476D1CE4E5B9ull +
                 static_cast<uint64_t>(attempt) * 0x94D049BB133111EBull;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Gives 0 when the table is not there. PlayCampaign would then stop after its first win, as any
// level is at least 0.
int Simulator::tableRows(bool tumble) const {
    if (tumble) {
        PanelGame* pg = PanelGame::Instance();
        TumbleMode* t = pg ? pg->gameObject()->GetComponent<TumbleMode>() : nullptr;
        return t && t->mLevels ? t->mLevels->count() : 0;
    }
    GameManager* gm = GameManager::Instance();
    return gm && gm->mLevels ? gm->mLevels->count() : 0;
}

// The seeding travels with the press as a callback, and a refused press throws instead of letting
// the campaign run on from the wrong screen.
void Simulator::startLevel(const std::string& button, uint64_t seed) {
    if (!game_.Click(button, [seed] { Random::Seed(seed); }))
        throw std::runtime_error("cannot press " + button);
}

// From wherever the last campaign left the game (main menu, fail panel, win panel at the
// last level played) to the set-up of level 1 with nothing banked.
void Simulator::beginCampaign(uint64_t seed, bool tumble) {
    if (game_.Shown("PanelAgain")) {
        // Tumble never starts over by itself: the campaign resets its progress and retries.
        if (!tumble) return startLevel(kPanels + "PanelAgain/card/restart", seed);
        if (PanelGame* pg = PanelGame::Instance()) pg->StartOver();
        return startLevel(kPanels + "PanelAgain/card/btnRetry", seed);
    }
    if (game_.Shown("PanelEnd")) {
        // The run's own progress: the player record, or Tumble's.
        if (PanelGame* pg = PanelGame::Instance()) pg->StartOver();
        return startLevel(kPanels + "PanelEnd/card/btnNextLevel", seed);
    }
    if (!game_.WaitFor([this] { return game_.Shown("PanelMain"); }, 30))
        throw std::runtime_error("the main menu did not show");
    if (tumble) {
        TumbleProgress progress;
        progress.Load();
        progress.StartOver();
    } else {
        PlayerData::I().SetProgress(0, 0);
    }
    if (!tumble) return startLevel(kPanels + "PanelMain/BtnStart", seed);
    // Tumble's button opens the level map; its Play button plays the open level.
    if (!game_.Click(kPanels + "PanelMain/BtnTumble"))
        throw std::runtime_error("cannot press Tumble");
    startLevel(kPanels + "PanelTumbleMap/card/btnPlay", seed);
}

// Returns false as soon as a press or tap is refused, which ends the move loop in playAttempt. A
// plain tap has no wait here, because the loop waits for the board before the next move.
bool Simulator::makeMove(const PlayStrategy::Move& m, const Plan& plan) {
    using Type = PlayStrategy::Move::Type;
    PanelGame* pg = PanelGame::Instance();
    switch (m.type) {
        case Type::Tap:
            if (!game_.TapBall(m.ball)) return false;
            break;
        case Type::Bomb:
        case Type::Lightning:
            // The button comes first and the ball second: the tap then aims the power-up instead
            // of popping a cluster. The result of the wait is ignored, so a slow effect does not
            // turn a made move into a refused one.
            if (!game_.Click(kBottom + (m.type == Type::Bomb ? "mBtnBomb" : "mBtnSame")))
                return false;
            if (!game_.TapBall(m.ball)) return false;
            game_.WaitFor([pg] { return canPlay() && !pg->chainRunning(); }, 20);
            break;
        case Type::ClearAll:
            if (!game_.Click(kBottom + "mBtnAll")) return false;
            game_.WaitFor([] { return canPlay(); }, 20);
            break;
        case Type::Refresh:
            if (!game_.Click(kBottom + "mBtnFresh")) return false;
            game_.WaitFor([pg] { return !pg->freshing(); }, 20);
            break;
        case Type::None:
            return false;
    }
    game_.Frames(plan.thinkFrames);
    return true;
}

Simulator::Attempt Simulator::playAttempt(const Plan& plan, PlayStrategy& strategy) {
    PanelGame* pg = PanelGame::Instance();
    if (!pg) throw std::runtime_error("no level panel");
    Attempt a;
    a.level = pg->ProgressLevel() + 1;
    a.banked = pg->BankedScore();
    a.target = pg->curLvData ? pg->curLvData->Target_Score() : 0;
    double start = game_.world().time();
    auto decided = [this] { return game_.Shown("PanelEnd") || game_.Shown("PanelRevival"); };
    if (!game_.WaitFor([] { return canPlay(); }, 10))
        throw std::runtime_error("the level intro never ended");
    strategy.NewAttempt();
    float hit = GameManager::Require().mHitDistance;
    // Tumble: moves are chosen on the settled pile, and look-ahead sees the balls fall.
    auto ready = [pg] { return canPlay() && pg->BoardSettled(); };
    int idle = 0;
    for (int moves = 0; moves < 1000 && !decided() && !pg->ended(); ++moves) {
        if (!game_.WaitFor(ready, 10)) break;
        BoardModel board = BoardModel::FromGame(*pg, hit);
        if (TumbleMode* t = pg->tumble())
            if (TumbleJar* jar = t->jar()) board.SetForecast(TumbleForecast::Of(*pg, *jar, hit));
        PlayStrategy::Move m = strategy.Choose(board);
        if (m.type == PlayStrategy::Move::Type::None) {
            // Tumble waits for the player when charges are left that the strategy will not use.
            if (TumbleMode* t = pg->tumble(); t && t->waiting()) {
                game_.Click(kPanels + "PanelGame/btnFinish");
                break;
            }
            // A Tumble pile counts as settled 1.5 s after a pop even if a ball still rolls,
            // and a rolling ball can still make a pair: look again until the level ends.
            if (pg->tumble() && idle++ < 100) {
                game_.Frames(30);
                continue;
            }
            break;
        }
        if (!makeMove(m, plan)) break;
        strategy.Made(m);
        if (m.type == PlayStrategy::Move::Type::Tap)
            ++a.taps;
        else
            ++a.powerUps;
    }
    if (!game_.WaitFor(decided, 60))
        throw std::runtime_error("level " + std::to_string(a.level) +
                                 " was not decided within a minute");
    a.won = game_.Shown("PanelEnd");
    a.score = pg->RunningScore() - a.banked;
    a.left = pg->remainBallsCount;
    a.seconds = game_.world().time() - start;
    return a;
}

// Returns the number of attempts played, retries included. Both ways out of a finished campaign
// leave a panel that beginCampaign knows how to start from.
int Simulator::PlayCampaign(const Plan& plan, uint64_t campaign, const Sink& sink) {
    // Levels and attempts count from 1, so -1 and -1 keep the player's own random stream apart
    // from the deals. The strategy lives for the whole campaign, and its stream runs on from
    // attempt to attempt.
    PlayStrategy strategy(plan.strategy, plan.powerUps, DealSeed(campaign, -1, -1));
    beginCampaign(DealSeed(campaign, 1, 1), plan.tumble);
    // Asked once the level panel is up: before a worker's first Tumble level there is no
    // Tumble table to count yet.
    int levels = plan.levels > 0 ? plan.levels : tableRows(plan.tumble);
    int played = 0;
    int attempt = 1;
    for (;;) {
        Attempt a = playAttempt(plan, strategy);
        a.campaign = campaign;
        a.attempt = attempt;
        ++played;
        if (sink) sink(a);
        // Asked after the sink, so the attempt just finished is still reported.
        if (plan.stop && plan.stop()) return played;
        if (a.won) {
            if (a.level >= levels) return played;
            attempt = 1;
            startLevel(kPanels + "PanelEnd/card/btnNextLevel",
                       DealSeed(campaign, a.level + 1, attempt));
        } else if (attempt < plan.tries) {
            // The same level again on a new deal. With tries at 3, attempts 1 and 2 lead here when
            // lost, and a lost third ends the campaign.
            ++attempt;
            startLevel(kPanels + "PanelRevival/card/btnAds", DealSeed(campaign, a.level, attempt));
        } else {
            // Skipping is followed through to the fail panel, whose restart button is what the
            // next campaign presses.
            if (!game_.Click(kPanels + "PanelRevival/card/btnSkip"))
                throw std::runtime_error("cannot skip the revival");
            if (!game_.WaitFor([this] { return game_.Shown("PanelAgain"); }, 5))
                throw std::runtime_error("the fail panel did not show");
            return played;
        }
    }
}

// The columns must stay in the order in which CsvLine writes its values.
std::string Simulator::CsvHeader() {
    return "series,campaign,level,attempt,banked,target,score,won,taps,power_ups,left,seconds";
}

// The series is written without quotes, so it must not contain a comma; a win is written as 1 and
// a loss as 0.
std::string Simulator::CsvLine(const std::string& series, const Attempt& a) {
    std::ostringstream out;
    out << series << ',' << a.campaign << ',' << a.level << ',' << a.attempt << ',' << a.banked
        << ',' << a.target << ',' << a.score << ',' << (a.won ? 1 : 0) << ',' << a.taps << ','
        << a.powerUps << ',' << a.left << ',' << a.seconds;
    return out.str();
}
