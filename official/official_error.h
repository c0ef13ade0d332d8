// The errors of the official transformations: what() is the English message the batch command
// prints after its name.
#pragma once

#include "platform/message.h"

#include <stdexcept>

#include <string_view>

namespace geodatum {

// The message of an allocation failure, wherever it is met.
inline constexpr std::string_view OutOfMemoryMessage = "out of memory";

// A failure to set up an official transformation: the PROJ database or a bundled grid not
// found, a system that is unknown or not supported, no operation between two systems.
class EOfficialError : public std::runtime_error, public TCodedError {
public:
    explicit EOfficialError(const std::string& text) : std::runtime_error(text), m_message(text) {}
    explicit EOfficialError(const char* text) : std::runtime_error(text), m_message(text) {}
    // what() is the message in English, as the command prints it.
    explicit EOfficialError(TMessage message)
        : std::runtime_error(EnglishText(message)), m_message(std::move(message)) {}
    const TMessage& Message() const noexcept override { return m_message; }

private:
    TMessage m_message;
};

// A point that no operation between the two systems covers.
class EOutsideArea : public EOfficialError {
public:
    using EOfficialError::EOfficialError;
};

} // namespace geodatum
