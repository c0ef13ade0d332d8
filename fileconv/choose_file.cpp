#include "fileconv/choose_file.h"
