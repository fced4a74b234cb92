#pragma once
// The most recently pushed texts, newest first, with a capacity of at most 10.

#include <string>

class CFifo {
public:
    static constexpr int kMax = 10;
    bool SetSize(int n);
    void Push(const std::string& text);
    std::string At(int i) const;
    int Size() const { return size_; }

private:
    std::string entries_[kMax];
    int size_ = kMax;
};
