// The analysis commands.
#include "commands.h"
