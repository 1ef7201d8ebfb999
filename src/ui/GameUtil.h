#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

// The scene's one UI utility component and the host of delayed actions: a step run once, so
// many seconds of game time from now, even if whatever scheduled it is gone by then.
class GameUtil : public Component {
    CP_COMPONENT(GameUtil)
public:
    static GameUtil* Instance() { return instance_.get(); }

    void Delay(float duration, std::function<void()> action);
    Sequence IEDelay(float duration, std::function<void()> action);

    void Awake() override;

private:
    static inline Ref<GameUtil> instance_;
};
