// SPDX-License-Identifier: MIT
// The overlap query and the mixer at the game's size (72 balls, a few sounds) and far beyond.
//   clusterpop_bench_physics_audio [--benchmark_filter=Overlap]
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace {

// A square board of balls at the game's spacing (128 canvas units = 0.667 world units) with
// grown colliders (64 canvas units).
struct Board {
    World world;
    std::vector<GameObject*> balls;
    explicit Board(int count) {
        int side = 1;
        while (side * side < count) ++side;
        for (int i = 0; i < count; ++i) {
            GameObject* g = world.CreateObject("ball");
            g->setLocalPosition({(i % side) * 0.6667f, (i / side) * 0.6667f, 0});
            g->AddComponent<CircleCollider2D>()->SetRadius(0.3333f);
            balls.push_back(g);
        }
    }
};

// One step of the cluster search: the circle of mHitDistance around a ball.
void BM_OverlapCircleAll(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    std::mt19937 rng(1);
    std::uniform_int_distribution<size_t> pick(0, board.balls.size() - 1);
    size_t found = 0;
    for (auto _ : state) {
        Vec2 at = board.balls[pick(rng)]->position().xy();
        auto hits = Physics2D::OverlapCircleAll(at, 0.35f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/query"] =
        benchmark::Counter(static_cast<double>(found) / state.iterations());
}
BENCHMARK(BM_OverlapCircleAll)->Arg(72)->Arg(1000)->Arg(10000);

// The bomb's query: 1.5 world units, about two dozen balls.
void BM_OverlapBomb(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    std::mt19937 rng(2);
    std::uniform_int_distribution<size_t> pick(0, board.balls.size() - 1);
    for (auto _ : state) {
        auto hits = Physics2D::OverlapCircleAll(board.balls[pick(rng)]->position().xy(), 1.5f);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_OverlapBomb)->Arg(72)->Arg(1000)->Arg(10000);

// Worst case: every ball moved since the last query, so the query first re-syncs them all
// (what the first query of a frame pays while the whole board slides).
void BM_OverlapAfterEveryBallMoved(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    float dx = 0.01f;
    for (auto _ : state) {
        for (GameObject* g : board.balls) {
            Vec3 p = g->localPosition();
            g->setLocalPosition({p.x + dx, p.y, 0});
        }
        dx = -dx;
        auto hits = Physics2D::OverlapCircleAll(board.balls[0]->position().xy(), 0.35f);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_OverlapAfterEveryBallMoved)->Arg(72)->Arg(1000)->Arg(10000);

std::shared_ptr<AudioClip> toneClip(int rate) {
    std::vector<float> data(static_cast<size_t>(rate));  // one second
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = 0.1f * static_cast<float>((i % 100) / 50.0 - 1.0);
    return std::make_shared<AudioClip>("tone", rate, 1, std::move(data));
}

// One game frame of output (735 stereo frames at 44.1 kHz) with N outputs playing.
void mixFrames(benchmark::State& state, int clipRate) {
    AudioMixer mixer;
    mixer.SetFormat(44100, 2);
    auto clip = toneClip(clipRate);
    std::vector<AudioMixer::VoiceId> voices;
    for (int i = 0; i < state.range(0); ++i) {
        auto v = mixer.CreateVoice();
        mixer.SetClip(v, clip);
        mixer.SetLoop(v, true);
        mixer.SetPosition(v, (i * 97) % clip->samples());
        mixer.Play(v);
        voices.push_back(v);
    }
    std::vector<float> out(735 * 2);
    mixer.Render(out.data(), 735);  // past the fade-ins
    for (auto _ : state) {
        mixer.Render(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 735);
    for (auto v : voices) mixer.ReleaseVoice(v);
}

void BM_MixerFrame(benchmark::State& state) {
    mixFrames(state, 44100);
}
BENCHMARK(BM_MixerFrame)->Arg(72)->Arg(1000)->Arg(10000);

// The same with every clip at another rate, so each output is resampled.
void BM_MixerFrameResampled(benchmark::State& state) {
    mixFrames(state, 22050);
}
BENCHMARK(BM_MixerFrameResampled)->Arg(72)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
