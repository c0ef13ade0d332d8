#include "manual/manual_entry.h"
