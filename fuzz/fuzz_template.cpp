// SPDX-License-Identifier: MIT
// The template loader on arbitrary JSON: a template built into a live world either succeeds
// or throws TemplateError (and then leaves nothing behind); a few frames of the built objects
// run without a crash. Nested templates, sprites and sounds resolve against the real assets.
#include <cstdlib>
#include <exception>

#include "FuzzSupport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    const char* assets = std::getenv("CLUSTERPOP_ASSETS");
    Resources::SetRoot(assets ? assets : CLUSTERPOP_SOURCE_DIR "/assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    Json j = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return 0;
    Prefab prefab("Fuzz/input", std::move(j));
    World world;
    AudioSystem::InitHeadless(world);
    size_t rootsBefore = world.roots().size();
    try {
        world.Instantiate(prefab);
    } catch (const TemplateError&) {
        if (world.roots().size() != rootsBefore)
            fuzz::Fail("a failed template left objects behind");
        return 0;
    } catch (const std::exception& e) {
        fuzz::Fail(std::string("the template loader threw something else than TemplateError: ") +
                   e.what());
    }
    world.StepFrames(3);
    return 0;
}
