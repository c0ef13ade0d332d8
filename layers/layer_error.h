// The refusal of a GIS layer conversion: what() says why in one line.
#pragma once

#include "platform/message.h"

#include <stdexcept>

namespace geodatum {

// A conversion of layers that cannot be done; what() says why in one line.
class ELayerError : public std::runtime_error, public TCodedError {
public:
    explicit ELayerError(const std::string& text) : std::runtime_error(text), m_message(text) {}
    explicit ELayerError(const char* text) : std::runtime_error(text), m_message(text) {}
    // what() is the message in English, as the command prints it.
    explicit ELayerError(TMessage message)
        : std::runtime_error(EnglishText(message)), m_message(std::move(message)) {}
    const TMessage& Message() const noexcept override { return m_message; }

private:
    TMessage m_message;
};

} // namespace geodatum
