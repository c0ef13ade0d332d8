// Conversions between text and extended numbers, with "." as the decimal separator whatever
// the process locale: the reading unit (typed input, coordinate-file tokens) and the writing
// unit (the result box and coordinate-file formats).
#pragma once

#include "platform/number_reading.h" // IWYU pragma: export
#include "platform/number_writing.h" // IWYU pragma: export
