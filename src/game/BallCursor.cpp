// SPDX-License-Identifier: MIT
#include "game/BallCursor.h"

#include <cmath>
#include <limits>

#include "game/Ball.h"
#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

// Moves a cursor over the balls left on the board and turns its moves and presses into pointer
// events queued on the world's input, so balls get them the way they get a pointer's. Move and
// Press first have settle() make sure the chosen ball is still on the board, then place the ring
// and queue events through pointAt(). Update repeats the settling and ring placement while the
// cursor is shown, and sends the release that Press left pending.
REGISTER_COMPONENT(BallCursor);

namespace {
// Dead refs are skipped, so an index into this list need not match one into mLeftBalls.
std::vector<Ball*> remaining() {
    std::vector<Ball*> out;
    if (PanelGame* pg = PanelGame::Instance())
        for (auto& r : pg->mLeftBalls)
            if (Ball* b = r.get()) out.push_back(b);
    return out;
}

std::vector<Vec2> positions(const std::vector<Ball*>& balls) {
    std::vector<Vec2> out;
    out.reserve(balls.size());
    for (Ball* b : balls) out.push_back(b->gameObject()->position().xy());
    return out;
}
}  // namespace

// Returns -1 when the direction is zero or nothing lies ahead. Sideways distance costs double:
// going right from (0,0), a ball at (1,0) scores 1 and beats the closer one at (0.5,0.5), which
// scores 0.5 + 2 * 0.5 = 1.5.
int BallCursor::NextInDirection(const std::vector<Vec2>& points, Vec2 from, Vec2 direction) {
    float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (len <= 0) return -1;
    Vec2 d{direction.x / len, direction.y / len};
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        Vec2 v{points[i].x - from.x, points[i].y - from.y};
        float along = v.x * d.x + v.y * d.y;
        float side = std::abs(v.x * d.y - v.y * d.x);
        // Ahead, and within about 60 degrees of the direction (tan 60 is 1.73).
        if (along <= 1e-4f || side > along * 1.75f) continue;
        float score = along + 2.0f * side;
        if (score < bestScore) best = i, bestScore = score;
    }
    return best;
}

int BallCursor::Nearest(const std::vector<Vec2>& points, Vec2 to) {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        float dist = Vec2::Distance(points[i], to);
        if (dist < bestDist) best = i, bestDist = dist;
    }
    return best;
}

BallCursor* BallCursor::Find() {
    PanelGame* pg = PanelGame::Instance();
    if (!pg) return nullptr;
    auto all = pg->gameObject()->GetComponentsInChildren<BallCursor>(true);
    return all.empty() ? nullptr : all.front();
}

Ball* BallCursor::ball() const {
    return shown_ ? ball_.get() : nullptr;
}

int BallCursor::index() const {
    Ball* b = ball();
    PanelGame* pg = PanelGame::Instance();
    if (!b || !pg) return -1;
    for (int i = 0; i < static_cast<int>(pg->mLeftBalls.size()); ++i)
        if (pg->mLeftBalls[i].get() == b) return i;
    return -1;
}

// Checks membership in mLeftBalls, not just a live ref, because a popped ball leaves that list at
// once while its object is destroyed a little later. Refreshing lastPos_ on each call means the
// replacement is the ball nearest to where the lost one was last seen.
bool BallCursor::settle() {
    auto balls = remaining();
    if (Ball* b = ball_.get())
        for (Ball* r : balls)
            if (r == b) {
                lastPos_ = b->gameObject()->position().xy();
                return true;
            }
    ball_.reset();
    // Nearest returns -1 for an empty list, so this must come before balls[i].
    if (balls.empty()) return false;
    int i = Nearest(positions(balls), lastPos_);
    ball_ = Ref<Ball>(balls[i]);
    lastPos_ = balls[i]->gameObject()->position().xy();
    // The pointer goes along, or what follows it (an armed power-up's icon, the hover) would
    // stay over the place of the ball that went.
    if (shown_) pointAt(PointerEvent::Kind::Move);
    return true;
}

void BallCursor::Move(Vec2 direction) {
    if (!shown_) {
        auto balls = remaining();
        if (balls.empty()) return;
        // The first key lands in the middle of the board, wherever the last ball was.
        Vec2 mid{};
        for (Vec2 p : positions(balls)) mid.x += p.x, mid.y += p.y;
        mid = mid * (1.0f / static_cast<float>(balls.size()));
        lastPos_ = mid;
        // With no ball held, the settle() below picks the one nearest to mid: for balls at x = 0,
        // 1 and 5 in a row, mid is 2 and the ball at 1 is chosen.
        ball_.reset();
        shown_ = true;
    } else if (settle()) {
        auto balls = remaining();
        int i = NextInDirection(positions(balls), lastPos_, direction);
        // With nothing in that direction the cursor stays on its ball.
        if (i >= 0) ball_ = Ref<Ball>(balls[i]);
    }
    if (!settle()) return;
    placeRing();
    pointAt(PointerEvent::Kind::Move);
}

// On a hidden cursor this only brings it up and returns false; true means a press was queued.
bool BallCursor::Press() {
    if (!shown_) {
        Move({0, 0});
        return false;
    }
    if (!settle()) return false;
    placeRing();
    pointAt(PointerEvent::Kind::Move);
    pointAt(PointerEvent::Kind::Down);
    upPending_ = true;
    pressFrame_ = world().frameCount();
    return true;
}

void BallCursor::Hide() {
    shown_ = false;
    ball_.reset();
    if (GameObject* r = ring.get()) r->SetActive(false);
}

void BallCursor::pointAt(PointerEvent::Kind kind) {
    Ball* b = ball_.get();
    if (!b && kind != PointerEvent::Kind::Up) return;
    Vec2 p = pressAt_;
    if (b) {
        Vec3 at = b->gameObject()->position();
        Camera* cam = Camera::main();
        p = cam ? cam->WorldToScreenPoint(at) : at.xy() * (1.0f / Canvas::kWorldPerUnit);
    }
    // Remembered so that the later release has a position even if the ball is gone by then.
    if (kind != PointerEvent::Kind::Up) pressAt_ = p;
    world().input().Queue(PointerEvent{kind, p});
}

void BallCursor::placeRing() {
    GameObject* r = ring.get();
    Ball* b = ball_.get();
    if (!r) return;
    r->SetActive(shown_ && b);
    if (b) r->setPosition(b->gameObject()->position());
}

void BallCursor::Update() {
    // The release of a press goes out a frame after its down, as a player's tap would.
    if (upPending_ && world().frameCount() > pressFrame_) {
        upPending_ = false;
        world().input().Queue(PointerEvent{PointerEvent::Kind::Up, pressAt_});
    }
    // Tested after the release above, so Hide() alone does not hold back a pending Up.
    if (!shown_) return;
    settle();
    placeRing();
}

void BallCursor::OnDisable() {
    // Leaving the level panel (main menu) puts the cursor away; a key brings it back.
    Hide();
    upPending_ = false;
}

void BallCursor::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "ring", ring);
}
