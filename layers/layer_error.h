// The refusal of a GIS layer conversion: what() says why in one line.
#pragma once

#include "platform/message.h"

namespace geodatum {

// A conversion of layers that cannot be done; what() says why in one line.
class ELayerError : public ECodedError {
public:
    using ECodedError::ECodedError;
};

} // namespace geodatum
