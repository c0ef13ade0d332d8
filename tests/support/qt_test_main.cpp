// The main of every test executable that needs real Qt widgets: the offscreen platform unless the
// environment names another (test discovery runs the binary without the test's environment), one
// QApplication for the whole run, then every GoogleTest test. Built with GEODATUM_TEST_LOCALE,
// the whole run is under that locale, as a user's desktop would set it.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
#ifdef GEODATUM_TEST_LOCALE
    setenv("LC_ALL", GEODATUM_TEST_LOCALE, 1);
    setenv("LANG", GEODATUM_TEST_LOCALE, 1);
    // LANGUAGE would name the user's languages ahead of the locale's.
    unsetenv("LANGUAGE");
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
