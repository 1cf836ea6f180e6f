// Window tests run Allegro with a real 640 x 400 window (under Xvfb in CI).
#include <allegro.h>
#include <gtest/gtest.h>

namespace {

class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(allegro_init(), 0);
        install_keyboard();
        install_timer();
        set_color_depth(32);
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 400, 0, 0), 0) << allegro_error;
    }
};

const auto* const window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

}  // namespace
