// The errors of the official transformations: what() is the English message the batch command
// prints after its name.
#pragma once

#include "platform/message.h"

#include <string_view>

namespace geodatum {

// The message of an allocation failure, wherever it is met.
inline constexpr std::string_view OutOfMemoryMessage = "out of memory";

// A failure to set up an official transformation: the PROJ database or a bundled grid not
// found, a system that is unknown or not supported, no operation between two systems.
class EOfficialError : public ECodedError {
public:
    using ECodedError::ECodedError;
};

// A point that no operation between the two systems covers.
class EOutsideArea : public EOfficialError {
public:
    using EOfficialError::EOfficialError;
};

} // namespace geodatum
