// drusk.so is the engine library plus this file; the export itself is
// defined beside the interface object.
#include "drusk.h"
