// Test entry for widget tests on a real X server: starts a private 1024 x 768 Xvfb before the
// Qt application, which then runs on the xcb platform. Listing the cases needs no server.
#include "Xvfb.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<XvfbServer> server;
    if (!::testing::GTEST_FLAG(list_tests)) {
        try {
            server = std::make_unique<XvfbServer>(1024, 768);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot start Xvfb: %s\n", e.what());
            return 1;
        }
        setenv("DISPLAY", server->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
