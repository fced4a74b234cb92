/*
 * Keeps texts in a fixed array with the newest at index 0.
 */
#include "document/Fifo.h"

bool CFifo::SetSize(int n)
{
    if (n > kMax || n < 1) return false;
    for (auto& e : entries_) e.clear();
    size_ = n;
    return true;
}

void CFifo::Push(const std::string& text)
{
    // Copies from the back so that no entry is overwritten before it has moved.
    for (int i = size_ - 1; i > 0; --i) entries_[i] = entries_[i - 1];
    entries_[0] = text;
}

std::string CFifo::At(int i) const
{
    return (i >= 0 && i < size_) ? entries_[i] : std::string();
}
