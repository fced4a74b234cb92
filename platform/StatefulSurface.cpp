/*
 * Brings back the newest saved drawing state and drops its entry.
 */
#include "platform/StatefulSurface.h"

#include <utility>

namespace platform {

void StatefulSurface::Restore()
{
    if (saved_.empty()) return;
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

}  // namespace platform
