// GDAL's messages while a conversion runs: a failure becomes one of our refusals, naming where it
// happened; warnings are gathered once per kind for the report. Nothing goes to standard error.
#pragma once

#include <cpl_error.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace geodatum {

// Takes GDAL's messages on the thread that makes it, for as long as it lives (GDAL's handlers
// are per thread). A reading thread makes its own; another thread may take what it gathered.
class TGdalMessages {
public:
    TGdalMessages();
    ~TGdalMessages();
    TGdalMessages(const TGdalMessages&) = delete;
    TGdalMessages& operator=(const TGdalMessages&) = delete;

    // Forgets GDAL's last error and any failure kept, before a step whose failure must be its
    // own (never an older message).
    void Reset();

    // The first failure since the last Reset or TakeFailure, without a trailing line break.
    std::optional<std::string> TakeFailure();

    // The warnings gathered since the last TakeWarnings: one line per kind (the same message
    // but for its numbers and quoted values), its first text, and how many times it came.
    std::vector<std::string> TakeWarnings();

    // Moves the warnings of another (a reading thread's, once it ended) into these.
    void TakeWarningsOf(TGdalMessages& other);

private:
    struct TKind {
        std::string Key;
        std::string First;
        std::int64_t Count = 0;
    };
    void Failure(std::string text);
    void Warning(std::string text);
    static void CPL_STDCALL Handle(CPLErr type, CPLErrorNum number, const char* message);

    std::mutex m_mutex;
    std::optional<std::string> m_failure;
    std::vector<TKind> m_warnings;
};

} // namespace geodatum
