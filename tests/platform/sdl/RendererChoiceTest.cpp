// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/RendererChoice.h"

namespace {

TEST(RendererChoiceTest, SoftwareOnlyWhereOpenGlWouldDrawOnTheCpuOrItIsAskedFor) {
    using Kind = RendererChoice::Kind;
    const double small = RendererChoice::CanvasPixels(540, 960);
    const double large = RendererChoice::CanvasPixels(1080, 1920);
    struct Case {
        const char* asked;
        bool mesaSoftware, gpuDevice;
        double canvasPixels;
        Kind expected;
    } cases[] = {
        {"", false, true, small, Kind::Gpu},
        {"", false, true, large, Kind::Gpu},
        {"", false, false, small, Kind::Software},
        {"", true, true, small, Kind::Software},
        {"", false, false, RendererChoice::kSoftwareMaxPixels, Kind::Software},
        // Too many pixels for one core at 60 frames a second: OpenGL uses them all.
        {"", false, false, large, Kind::Gpu},
        {"", true, true, large, Kind::Gpu},
        {"software", false, true, large, Kind::Software},
        {"SOFTWARE", false, true, small, Kind::Software},
        // A driver named by the player wins over what the machine looks like.
        {"opengl", false, false, small, Kind::AsAsked},
        {"opengles2", true, true, small, Kind::AsAsked},
    };
    for (const Case& c : cases) {
        RendererChoice::Inputs in{c.asked, c.mesaSoftware, c.gpuDevice, c.canvasPixels};
        EXPECT_EQ(RendererChoice::Decide(in), c.expected)
            << "asked '" << c.asked << "', Mesa in software " << c.mesaSoftware << ", GPU "
            << c.gpuDevice << ", canvas pixels " << c.canvasPixels;
        EXPECT_FALSE(RendererChoice::Describe(c.expected, in).empty());
    }
}

TEST(RendererChoiceTest, TheCanvasAreaIsTheWholeWindow) {
    // The canvas fills the window at every shape: no bars are left undrawn.
    EXPECT_DOUBLE_EQ(RendererChoice::CanvasPixels(540, 960), 540.0 * 960.0);
    EXPECT_DOUBLE_EQ(RendererChoice::CanvasPixels(1920, 1080), 1920.0 * 1080.0);
    EXPECT_DOUBLE_EQ(RendererChoice::CanvasPixels(2160, 1920), 2160.0 * 1920.0);
    EXPECT_EQ(RendererChoice::CanvasPixels(0, 960), 0);
    // A 720 x 1280 window is still drawn in software; a full 1920 x 1080 screen, now drawn
    // whole, no longer.
    EXPECT_LT(RendererChoice::CanvasPixels(720, 1280), RendererChoice::kSoftwareMaxPixels);
    EXPECT_GT(RendererChoice::CanvasPixels(1920, 1080), RendererChoice::kSoftwareMaxPixels);
    EXPECT_GT(RendererChoice::CanvasPixels(2560, 1440), RendererChoice::kSoftwareMaxPixels);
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
