// Unit tests run Allegro without a display: 32-bit memory bitmaps, no screen.
#include <allegro.h>
#include <gtest/gtest.h>

namespace {

class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        set_color_depth(32);
    }
};

const auto* const headless = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

}  // namespace
