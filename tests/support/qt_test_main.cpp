// The main of every test executable that needs real Qt widgets: the offscreen platform unless the
// environment names another (test discovery runs the binary without the test's environment), one
// QApplication for the whole run, then every GoogleTest test. Built with GEODATUM_TEST_LOCALE,
// the whole run is under that locale, as a user's desktop would set it.
#include <QApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>

namespace {

// The threads of this process, the calling one included.
long ThreadCount() {
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return error ? 1
                 : static_cast<long>(std::distance(tasks, std::filesystem::directory_iterator()));
}

} // namespace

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
    const int status = RUN_ALL_TESTS();
    // The work tests left on the pool ends here. Qt's pool threads are detached: each frees its
    // thread data on its way out, after the pool has let it go, and a program that exits in that
    // moment shows the leak checker thread data no one holds. Waiting, for a second at most,
    // until they are gone keeps the check about this program's memory.
    QThreadPool::globalInstance()->waitForDone();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (ThreadCount() > 1 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}
