/*
 * Runs every test offscreen, after the shop application object exists and has been prepared.
 */
#include <gtest/gtest.h>
#include "app/startup.h"

int main(int argc, char **argv)
{
    // Tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ShopApplication app(argc, argv);
    prepareApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
