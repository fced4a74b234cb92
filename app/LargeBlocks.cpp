// The viewer's allocation of large blocks: a run's arrays are mapped ahead while it is read.
#include "platform/LargeBlocks.h"
