#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/RendererChoice.h"

namespace {

TEST(RendererChoiceTest, SoftwareOnlyWhereOpenGlWouldDrawOnTheCpuOrItIsAskedFor) {
    using Kind = RendererChoice::Kind;
    struct Case {
        const char* asked;
        bool mesaSoftware, gpuDevice;
        Kind expected;
    } cases[] = {
        {"", false, true, Kind::Gpu},
        {"", false, false, Kind::Software},
        {"", true, true, Kind::Software},
        {"software", false, true, Kind::Software},
        {"SOFTWARE", false, true, Kind::Software},
        // A driver named by the player wins over what the machine looks like.
        {"opengl", false, false, Kind::AsAsked},
        {"opengles2", true, true, Kind::AsAsked},
    };
    for (const Case& c : cases) {
        RendererChoice::Inputs in{c.asked, c.mesaSoftware, c.gpuDevice};
        EXPECT_EQ(RendererChoice::Decide(in), c.expected)
            << "asked '" << c.asked << "', Mesa in software " << c.mesaSoftware << ", GPU "
            << c.gpuDevice;
        EXPECT_FALSE(RendererChoice::Describe(c.expected, in).empty());
    }
}

TEST(RendererChoiceTest, AGpuIsARenderNodeOrNvidiasDeviceNotADisplayOnlyCard) {
    namespace fs = std::filesystem;
    fs::path dev = fs::temp_directory_path() / ("cp-dev-" + std::to_string(::getpid()));
    fs::remove_all(dev);
    auto touch = [](const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p).put('\n');
    };
    EXPECT_FALSE(RendererChoice::HasGpuDevice(dev.string())) << "no such folder";
    fs::create_directories(dev / "dri");
    EXPECT_FALSE(RendererChoice::HasGpuDevice(dev.string())) << "an empty dri folder";
    // A card without a render node is a display controller (simpledrm): Mesa draws in software.
    touch(dev / "dri" / "card0");
    EXPECT_FALSE(RendererChoice::HasGpuDevice(dev.string()));
    touch(dev / "dri" / "renderD128");
    EXPECT_TRUE(RendererChoice::HasGpuDevice(dev.string()));
    fs::remove_all(dev / "dri");
    touch(dev / "nvidia0");
    EXPECT_TRUE(RendererChoice::HasGpuDevice(dev.string()));
    fs::remove_all(dev);
}

TEST(RendererChoiceTest, TheEnvironmentIsRead) {
    // setenv is safe here: the suite's tests run one at a time in this process.
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "true", 1);
    RendererChoice::Inputs in = RendererChoice::FromEnvironment("/nonexistent-dev");
    ::unsetenv("SDL_RENDER_DRIVER");
    ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
    EXPECT_EQ(in.askedDriver, "software");
#ifdef __linux__
    EXPECT_TRUE(in.mesaSoftware);
    EXPECT_FALSE(in.gpuDevice);
    ::setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    EXPECT_TRUE(RendererChoice::FromEnvironment("/nonexistent-dev").mesaSoftware);
    ::setenv("GALLIUM_DRIVER", "radeonsi", 1);
    EXPECT_FALSE(RendererChoice::FromEnvironment("/nonexistent-dev").mesaSoftware);
    ::unsetenv("GALLIUM_DRIVER");
#endif
}

}  // namespace
