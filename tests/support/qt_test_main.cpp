// The main of every test executable that needs real Qt widgets: the offscreen platform unless the
// environment names another (test discovery runs the binary without the test's environment), one
// QApplication for the whole run, then every GoogleTest test.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
