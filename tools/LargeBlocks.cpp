// nivora-cli's allocation of large blocks; see the header.
#include "platform/LargeBlocks.h"
