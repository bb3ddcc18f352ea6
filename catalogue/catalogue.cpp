// The profile catalogue files and the in-memory catalogue.
#include "catalogue.h"
