// SPDX-License-Identifier: MIT
// How the tap and the end-of-level check grow with the board: one tap on a board of N balls
// of one colour (the whole board is one cluster), and one game-over check on a board of N
// balls with no move (a search from every ball), for N = 72 (the game's board), 1,000 and
// 10,000. The board is set up through the level panel before each timed call; bench/run.sh
// reads the times back and works out how each grows with N.
//   clusterpop_bench_scale [--benchmark_format=json]
#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>

#include "BenchGame.h"
#include "game/Ball.h"
#include "platform/core/World.h"

namespace {
std::shared_ptr<Prefab> layoutFor(int n, bool oneColour) {
    static std::map<std::pair<int, bool>, std::shared_ptr<Prefab>> cache;
    auto& p = cache[{n, oneColour}];
    if (!p) p = bench::GridLayout(n, oneColour);
    return p;
}

// The board's balls leave without their pop effects, so the next set-up does not spend its
// time on thousands of pooled effects (the pops are not what is measured here).
void silence(PanelGame* pg) {
    if (GameObject* root = pg->ballsRoot())
        for (Ball* b : root->GetComponentsInChildren<Ball>(true)) b->explosion = nullptr;
}

int iterationsFor(int n) {
    return n <= 100 ? 200 : n <= 1000 ? 30 : 5;
}

void BM_TapOneColourBoard(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PanelGame* pg = bench::SetUpBoard(layoutFor(n, true));
        Ball* first = pg->mLeftBalls.front().get();
        state.ResumeTiming();
        first->Tap();
        state.PauseTiming();
        if (!pg->mLeftBalls.empty()) {
            state.SkipWithError(("the tap left " + std::to_string(pg->mLeftBalls.size()) + " of " +
                                 std::to_string(n) + " balls")
                                    .c_str());
            break;
        }
        silence(pg);
        state.ResumeTiming();
    }
    state.counters["balls"] = n;
}
BENCHMARK(BM_TapOneColourBoard)
    ->Arg(72)
    ->Iterations(iterationsFor(72))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapOneColourBoard)
    ->Arg(1000)
    ->Iterations(iterationsFor(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapOneColourBoard)
    ->Arg(10000)
    ->Iterations(iterationsFor(10000))
    ->Unit(benchmark::kMicrosecond);

void BM_GameOverCheckNoMove(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PanelGame* pg = bench::SetUpBoard(layoutFor(n, false));
        pg->nextCheckTime = static_cast<float>(World::Get().time()) - 1;
        state.ResumeTiming();
        pg->Update();  // the check runs first in the panel's tick
        state.PauseTiming();
        if (!pg->ended()) {
            state.SkipWithError("the check found a move on a board without one");
            break;
        }
        silence(pg);
        state.ResumeTiming();
    }
    state.counters["balls"] = n;
}
BENCHMARK(BM_GameOverCheckNoMove)
    ->Arg(72)
    ->Iterations(iterationsFor(72))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameOverCheckNoMove)
    ->Arg(1000)
    ->Iterations(iterationsFor(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameOverCheckNoMove)
    ->Arg(10000)
    ->Iterations(iterationsFor(10000))
    ->Unit(benchmark::kMicrosecond);

// The set-up of a board of N balls (the layout instance and the colours), for scale.
void BM_SetUpBoard(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    auto layout = layoutFor(n, false);
    bench::SetUpBoard(layout);
    PanelGame* pg = PanelGame::Instance();
    pg->mDefaultLevel = layout;
    for (auto _ : state) {
        pg->StartGame();
        state.PauseTiming();
        silence(pg);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetUpBoard)->Arg(72)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUpBoard)->Arg(1000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUpBoard)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
