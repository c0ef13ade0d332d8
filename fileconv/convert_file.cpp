#include "fileconv/convert_file.h"
