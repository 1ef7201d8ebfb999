// SPDX-License-Identifier: MIT
#pragma once
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

// Frame-stepped sequences as C++20 coroutines. A function returning `Sequence` may
//   co_await NextFrame{};          // resume on the next frame
//   co_await WaitSeconds{1.5f};    // resume on the first frame at least 1.5 s of game time later
//   co_await WaitUntil{[&]{ return done; }};  // check once per frame from the next frame on
// and is started on a host component with `StartCoroutine`, which runs it at once up to its
// first wait. Every wait ends on a later frame than the one it began in.
struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};

class Sequence {
  public:
    enum class WaitKind { None, Frame, Seconds, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        long waitFrame = 0;
        std::function<bool()> predicate;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(WaitSeconds w);
        coro::suspend_always await_transform(WaitUntil w);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

  private:
    Handle h_;
};

// Identifies a running sequence; stopping an ended one does nothing.
struct SequenceHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};
