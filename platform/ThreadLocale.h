#pragma once
// The "C" locale for the calling thread alone, while the object lives. A thread that reads
// files while the program's start sets the user's locale for the process (Qt does so on Linux)
// stays untouched by it: no decimal comma, no other character classes, no race with the
// change. On Windows the start leaves the locale as it is, and the object does nothing.

namespace platform {

class ThreadCLocale {
public:
    ThreadCLocale();
    ~ThreadCLocale();
    ThreadCLocale(const ThreadCLocale&) = delete;
    ThreadCLocale& operator=(const ThreadCLocale&) = delete;

private:
    void* own_ = nullptr;
    void* before_ = nullptr;
};

}  // namespace platform
