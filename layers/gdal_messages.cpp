// GDAL's error handler for a conversion: pushed per thread, never a silencer.
#include "layers/gdal_messages.h"

#include "layers/gdal_handles.h"

#include <cpl_error.h>

#include <algorithm>
#include <cctype>

namespace geodatum {

namespace {

// The kind of a message: its numbers and quoted values left out, so that the same warning about
// a thousand features is one.
std::string KindOf(const std::string& text) {
    std::string key;
    // Holds the quote that opened a value, or 0 outside one. A quoted value becomes a single '?',
    // and its characters are skipped until that same quote closes it.
    char quote = 0;
    for (const char c : text) {
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
            key += '?';
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            // A run of digits gives one '#', so "feature 7" and "feature 1234" share the key
            // "feature #", and "1.5" gives "#.#".
            if (key.empty() || key.back() != '#') {
                key += '#';
            }
        } else {
            key += c;
        }
    }
    return key;
}

} // namespace

void CPL_STDCALL TGdalMessages::Handle(CPLErr type, CPLErrorNum, const char* message) {
    // The instance pushed together with this handler on the current thread.
    auto* messages = static_cast<TGdalMessages*>(CPLGetErrorHandlerUserData());
    if (messages == nullptr) {
        return;
    }
    // Other types, such as debug messages, are dropped here, so they never reach standard error.
    if (type == CE_Failure || type == CE_Fatal) {
        messages->Failure(TrimmedMessage(message));
    } else if (type == CE_Warning) {
        messages->Warning(TrimmedMessage(message));
    }
}

TGdalMessages::TGdalMessages() {
    // The handler goes on the constructing thread's stack. The destructor pops that thread's top
    // handler, so instances must end on the same thread, in reverse order of creation.
    CPLPushErrorHandlerEx(Handle, this);
}

TGdalMessages::~TGdalMessages() {
    CPLPopErrorHandler();
}

void TGdalMessages::Reset() {
    CPLErrorReset();
    const std::lock_guard lock(m_mutex);
    m_failure.reset();
}

std::optional<std::string> TGdalMessages::TakeFailure() {
    const std::lock_guard lock(m_mutex);
    // A moved-from optional still holds a value, so the reset is needed to leave it empty.
    std::optional<std::string> failure = std::move(m_failure);
    m_failure.reset();
    return failure;
}

std::vector<std::string> TGdalMessages::TakeWarnings() {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    for (const TKind& kind : m_warnings) {
        lines.push_back(kind.Count == 1
                            ? kind.First
                            : kind.First + " (" + std::to_string(kind.Count) + " times)");
    }
    m_warnings.clear();
    return lines;
}

void TGdalMessages::TakeWarningsOf(TGdalMessages& other) {
    std::vector<TKind> taken;
    {
        const std::lock_guard lock(other.m_mutex);
        // The other's lock is released before this one is taken, so the two locks are never held
        // together.
        taken.swap(other.m_warnings);
    }
    const std::lock_guard lock(m_mutex);
    for (TKind& kind : taken) {
        const auto known = std::find_if(m_warnings.begin(), m_warnings.end(),
                                        [&](const TKind& k) { return k.Key == kind.Key; });
        if (known != m_warnings.end()) {
            // A kind already known keeps its first text; only the counts add up.
            known->Count += kind.Count;
        } else {
            m_warnings.push_back(std::move(kind));
        }
    }
}

void TGdalMessages::Failure(std::string text) {
    const std::lock_guard lock(m_mutex);
    // Only the first failure is kept; later ones are dropped until Reset or TakeFailure.
    if (!m_failure) {
        m_failure = text.empty() ? std::string("GDAL gave no reason") : std::move(text);
    }
}

void TGdalMessages::Warning(std::string text) {
    std::string key = KindOf(text);
    const std::lock_guard lock(m_mutex);
    const auto known = std::find_if(m_warnings.begin(), m_warnings.end(),
                                    [&](const TKind& k) { return k.Key == key; });
    // Kinds stay in the order they first came, and the report lists them in that order.
    if (known != m_warnings.end()) {
        ++known->Count;
    } else {
        m_warnings.push_back({std::move(key), std::move(text), 1});
    }
}

} // namespace geodatum
