// The refusal of a GIS layer conversion: what() says why in one line.
#pragma once

#include <stdexcept>

namespace geodatum {

// A conversion of layers that cannot be done; what() says why in one line.
class ELayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace geodatum
