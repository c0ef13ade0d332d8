// libtiff's process-wide handlers, writing into a buffer of the calling thread.
#include "official/tiff_messages.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace geodatum {

namespace {

// One string per thread, so an error met on one thread never shows on another; each new libtiff
// error replaces the one before.
thread_local std::string LastError;

// vsnprintf writes into a fixed 512-byte buffer, so a longer message is cut to 511 characters; a
// module name, when libtiff gives one, goes first with ": ".
void KeepError(const char* module, const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    LastError = module != nullptr ? std::string(module) + ": " + text : std::string(text);
}

void DropWarning(const char*, const char*, va_list) {}

} // namespace

void CaptureTiffMessages() {
    static std::once_flag once;
    // call_once installs the handlers only on the first call, from whichever thread makes it;
    // later calls do nothing.
    std::call_once(once, [] {
        TIFFSetErrorHandler(KeepError);
        TIFFSetWarningHandler(DropWarning);
    });
}

void ClearTiffMessage() noexcept {
    LastError.clear();
}

std::string LastTiffMessage() {
    return LastError;
}

} // namespace geodatum
