// The boundary between a program and a module of its own opened with the dynamic loader: errors
// returned as data in place of exceptions, the build stamp both sides must agree on, and the one
// loader of every module.
#pragma once

#include "platform/message.h"

#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

namespace geodatum {

// How a call into a module, or the opening of one, ended.
enum class TModuleStatus {
    Ok,
    OutOfMemory, // an allocation failed (std::bad_alloc on the module's side)
    Failed,      // Message says why, in the words of the exception the module caught
};

// The error of a call across the boundary, returned in place of an exception: no exception may
// cross it, since the two sides need not share the C++ runtime's idea of a type.
struct TModuleError {
    TModuleError() = default;
    TModuleError(TModuleStatus status, std::string message, TMessage coded = {})
        : Status(status), Message(std::move(message)), Coded(std::move(coded)) {}

    TModuleStatus Status = TModuleStatus::Ok;
    std::string Message; // when Failed
    // When Failed by an error that carries a message (TCodedError): that message, so that a
    // window on the program's side can word it.
    TMessage Coded;
};

// The module's side: runs step and returns what it threw as data, never throwing.
template <typename Step> TModuleError CatchModuleError(Step&& step) noexcept {
    try {
        try {
            step();
            return {};
        } catch (const std::bad_alloc&) {
            return {TModuleStatus::OutOfMemory, {}};
        } catch (const std::exception& error) {
            // Copying the message may itself run out of memory: caught below.
            const auto* coded = dynamic_cast<const TCodedError*>(&error);
            return {TModuleStatus::Failed, error.what(), coded ? coded->Message() : TMessage()};
        } catch (...) {
            // Nothing of the program throws anything else; still not let out.
            return {TModuleStatus::Failed, "an unknown error in a module of geodatum"};
        }
    } catch (...) {
        return {TModuleStatus::OutOfMemory, {}};
    }
}

// The program's side: throws again what the module returned, std::bad_alloc for OutOfMemory
// and EError(Message) for Failed (EError(Coded) where it takes a message and one came), so that
// callers catch what they caught before the boundary.
template <typename EError> void ThrowModuleError(const TModuleError& error) {
    switch (error.Status) {
    case TModuleStatus::Ok:
        return;
    case TModuleStatus::OutOfMemory:
        throw std::bad_alloc();
    case TModuleStatus::Failed:
        if constexpr (std::is_constructible_v<EError, TMessage>) {
            if (error.Coded.Code != TMessageCode::Text) {
                throw EError(error.Coded);
            }
        }
        throw EError(error.Message);
    }
}

// The stamp of this build: the project's version and a hash of the headers the program and its
// modules share, made by CMake when it configures. A module with another stamp is refused.
std::string_view ModuleBuildStamp() noexcept;

// The name of the function each module exports beside its entry: it returns the module's
// stamp, as a NUL-terminated string, and is looked up before the entry is called.
inline constexpr const char* ModuleStampEntry = "GeodatumModuleStamp";
using TModuleStampEntry = const char* (*)() noexcept;

// Every module's own exported entry returns its table of noexcept functions.
using TModuleEntry = const void* (*)() noexcept;

// What the loader says when a module's stamp is not this build's.
inline constexpr std::string_view OtherBuildReason = "the module belongs to another build of "
                                                     "geodatum";

// Whether the dynamic loader's reason means memory, or address space, ran out: it maps every
// library the module needs, and says so in its own words.
bool IsOutOfMemoryReason(std::string_view reason) noexcept;

// A module to open: its file, its exported entry, and what the message of a failure calls it
// ("GIS layers", "the official transformations").
struct TModuleFile {
    std::filesystem::path File;
    const char* Entry;
    std::string_view What;
};

// Opens the module (bound now: a library missing is said here, not at the first call; never
// closed, and the loader hands the same handle to a second open of the same file), checks its
// stamp against stamp, and returns the table its entry gives. Never throws: table is null on
// failure, with the error OutOfMemory when memory ran out, else Failed with "WHAT cannot be
// loaded: FILE: the reason" (the loader's, or OtherBuildReason for a stamp missing or not this
// build's, or an entry missing). A module refused for its stamp stays loaded, unused.
struct TModuleOpening {
    const void* Table = nullptr;
    TModuleError Error;
};
TModuleOpening OpenModule(const TModuleFile& module,
                          std::string_view stamp = ModuleBuildStamp()) noexcept;

// The running program's own path (from /proc/self/exe), or an empty path when unknown.
std::filesystem::path RunningProgram();

} // namespace geodatum
