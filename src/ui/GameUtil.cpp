#include "ui/GameUtil.h"

#include "platform/ComponentRegistry.h"

REGISTER_COMPONENT(GameUtil);

void GameUtil::Awake() { instance_ = Ref<GameUtil>(this); }

void GameUtil::Delay(float duration, std::function<void()> action) {
    StartCoroutine(IEDelay(duration, std::move(action)));
}

Sequence GameUtil::IEDelay(float duration, std::function<void()> action) {
    co_await WaitSeconds{duration};
    action();
}
