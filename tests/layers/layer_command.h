// The batch command run on GIS datasets by the layer tests: a child process, so that a crash of
// one case is that case's failure, with its exit status, standard error and standard output.
#pragma once

#include "fileconv/test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace geodatum::testing {

struct TCommandRun {
    int Status;      // the exit status, or 128 plus the signal that ended it
    std::string Err; // standard error
    std::string Out; // standard output
};

// Runs geodatum-convert -q with arguments, standard input from /dev/null, standard error and
// output into the files errPath and outPath.
inline TCommandRun RunConvert(std::vector<std::string> arguments, const std::string& errPath,
                              const std::string& outPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> words{GEODATUM_CONVERT_PATH, "-q"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return {code, ReadBytes(errPath), ReadBytes(outPath)};
}

} // namespace geodatum::testing
