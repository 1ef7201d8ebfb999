// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <utility>
#include <vector>

// A multicast callback: subscribers add and remove themselves; Invoke calls a snapshot, so a
// subscriber may remove itself while being called.
template <class... Args>
class Event {
  public:
    int Add(std::function<void(Args...)> fn) {
        int id = nextId_++;
        subs_.emplace_back(id, std::move(fn));
        return id;
    }
    void Remove(int id) {
        std::erase_if(subs_, [id](auto& s) { return s.first == id; });
    }
    void Clear() { subs_.clear(); }
    bool empty() const { return subs_.empty(); }
    int count() const { return static_cast<int>(subs_.size()); }
    void Invoke(Args... args) const {
        auto copy = subs_;
        for (auto& s : copy) s.second(args...);
    }

  private:
    std::vector<std::pair<int, std::function<void(Args...)>>> subs_;
    int nextId_ = 1;
};
