#pragma once
// Large blocks populated ahead, for one program: a replacement of the global operator new
// that hands every block of 4 MiB or more to helper threads, which have the kernel map its
// pages (madvise MADV_POPULATE_WRITE) while the program goes on filling it from the front.
// A run of a million points holds a few such arrays; taking their pages one fault at a time
// in the filling loop costs about as much as reading the file. Mapping changes no byte, so
// the helpers may run behind, ahead or over a block that is freed meanwhile. Every other
// allocation is plain malloc; delete stays the library's (free). Blocks of that size are also
// always mapped of their own, so that freeing one gives its pages back.
//
// Transparent huge pages would need far fewer faults, but on a machine that hands freed
// memory back to its host they come cold and cost several times more; they are not asked for.
//
// Include this header in exactly one source file of a program (it defines, not declares).
// Without Linux, or in sanitizer builds (which replace operator new themselves), it is empty
// and NIVORA_LARGE_BLOCKS is 0: the library's operator new serves, pages are faulted as used.

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#define NIVORA_LARGE_BLOCKS 1
#else
#define NIVORA_LARGE_BLOCKS 0
#endif

#if NIVORA_LARGE_BLOCKS

#include <sys/mman.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

namespace large_blocks {

inline constexpr std::size_t kThreshold = std::size_t{4} << 20;
#if defined(MADV_POPULATE_WRITE)
inline constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
inline constexpr int kPopulateWrite = 23;   // Linux 5.14; older kernels refuse it, harmlessly
#endif

// Blocks waiting for the helpers, handed out in steps of 1 MiB from the front, so that the
// mapped part of a block grows as fast as all helpers together map; a full queue drops a
// block (it is then faulted as used).
class Populator {
public:
    void Add(void* p, std::size_t n)
    {
        constexpr std::uintptr_t kPage = 4096;
        const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t first = (b + kPage - 1) & ~(kPage - 1);
        const std::uintptr_t last = (b + n) & ~(kPage - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (failed_ || count_ == kSlots || last <= first) return;
            if (started_ == 0) {
                // operator new may throw only bad_alloc: without helpers, blocks are faulted as used.
                try {
                    for (; started_ < kHelpers; ++started_) std::thread([this] { Run(); }).detach();
                } catch (...) {
                    if (started_ == 0) {
                        failed_ = true;
                        return;
                    }
                }
            }
            slots_[(first_ + count_) % kSlots] = {first, last};
            ++count_;
        }
        ready_.notify_all();
    }

private:
    struct Slot {
        std::uintptr_t next;   // the first page not handed out yet
        std::uintptr_t end;
    };

    [[noreturn]] void Run()
    {
        constexpr std::uintptr_t kStep = std::uintptr_t{1} << 20;
        for (;;) {
            std::uintptr_t a, e;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return count_ > 0; });
                Slot& s = slots_[first_];
                a = s.next;
                e = s.end - a > kStep ? a + kStep : s.end;
                s.next = e;
                if (e == s.end) {
                    first_ = (first_ + 1) % kSlots;
                    --count_;
                }
            }
            ::madvise(reinterpret_cast<void*>(a), e - a, kPopulateWrite);
        }
    }

    static constexpr int kSlots = 64;
    static constexpr int kHelpers = 3;
    std::mutex mutex_;
    std::condition_variable ready_;
    Slot slots_[kSlots] = {};
    int first_ = 0;
    int count_ = 0;
    int started_ = 0;
    bool failed_ = false;
};

inline Populator& ThePopulator()
{
    static Populator* populator = new Populator();   // never destroyed: the helper may outlive main
    return *populator;
}

#if defined(__GLIBC__)
// Every block of kThreshold or more is a mapping of its own, given back when it is freed.
// glibc otherwise raises its mapping threshold to the size of the first large block freed, and
// later blocks up to that size come from its heap, which keeps their pages after they are
// freed: opening a ".zi4" of 16 MiB so left 20 MB held for the rest of the program.
static const bool kEigeneAbbildungen = ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kThreshold)) == 1;
#endif

}  // namespace large_blocks

void* operator new(std::size_t n)
{
    if (n == 0) n = 1;
    for (;;) {
        if (void* p = std::malloc(n)) {
            if (n >= large_blocks::kThreshold) large_blocks::ThePopulator().Add(p, n);
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

#endif
