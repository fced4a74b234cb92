#pragma once
// Large blocks populated at once, for one program: a replacement of the global operator new
// that has the kernel map every page of a block of 4 MiB or more in one call. A run of a
// million points holds a few such arrays, and taking their pages one fault at a time costs
// about a quarter more than taking them in one go. Every other allocation is plain malloc;
// delete stays the library's (free).
//
// Transparent huge pages would need far fewer faults, but on a machine that hands freed
// memory back to its host they come cold and cost several times more; they are not asked for.
//
// Include this header in exactly one source file of a program (it defines, not declares).
// Without Linux, or in sanitizer builds (which replace operator new themselves), it is empty.

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace large_blocks {

inline constexpr std::size_t kThreshold = std::size_t{4} << 20;
#if defined(MADV_POPULATE_WRITE)
inline constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
inline constexpr int kPopulateWrite = 23;   // Linux 5.14; older kernels refuse it, harmlessly
#endif

// The whole pages inside the block; the block is the caller's, so writing them is allowed.
inline void Populate(void* p, std::size_t n)
{
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (b + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t last = (b + n) & ~(kPage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, kPopulateWrite);
}

}  // namespace large_blocks

void* operator new(std::size_t n)
{
    if (n == 0) n = 1;
    for (;;) {
        if (void* p = std::malloc(n)) {
            if (n >= large_blocks::kThreshold) large_blocks::Populate(p, n);
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

#endif
