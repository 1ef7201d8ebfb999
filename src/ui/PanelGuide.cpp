#include "ui/PanelGuide.h"

#include <stdexcept>

#include "platform/core/ComponentRegistry.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "ui/GameUtil.h"

REGISTER_COMPONENT(PanelGuide);

void PanelGuide::Start() {
    Button* b = close.get();
    if (!b) throw std::runtime_error("PanelGuide needs 'close' set in its template");
    b->AddListener([] {
        GameUtil::PlayTap();
        PanelGuide::Hide();
    });
}

void PanelGuide::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "close", close);
}
