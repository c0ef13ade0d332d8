// An anonymous file in memory for the whole-file fuzz targets, reopened by name through /proc as
// the programs open files, so the real text files with their locks and buffers read and write it.
#pragma once

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace geodatum::fuzzing {

struct MemoryFile {
    int fd;
    std::string name;
};

inline MemoryFile MakeMemoryFile(const char* label) {
    const int fd = memfd_create(label, MFD_CLOEXEC);
    if (fd == -1) {
        std::perror("memfd_create");
        std::abort();
    }
    return {fd, "/proc/self/fd/" + std::to_string(fd)};
}

// Replaces the file's content with bytes.
inline void Fill(const MemoryFile& file, std::string_view bytes) {
    if (ftruncate(file.fd, 0) == -1 ||
        pwrite(file.fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::perror("memory file");
        std::abort();
    }
}

inline std::string Contents(const MemoryFile& file) {
    struct stat info {};
    if (fstat(file.fd, &info) == -1) {
        std::abort();
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    if (pread(file.fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    return bytes;
}

} // namespace geodatum::fuzzing
