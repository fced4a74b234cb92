// PDF streams compressed at zlib's fastest level. Qt's PDF writer compresses every page and
// font stream at zlib's default level and offers no setting for it; on a diagram printout
// that compression takes about a third of the whole command. Level 1 writes a stream about a
// quarter larger in well under half the time, and decompresses to the very same bytes, so
// every page looks exactly as before.
//
// This program defines zlib's stream set-up itself: the dynamic linker binds the libraries'
// calls to the program's definition, which asks the library's own for level 1 wherever the
// caller left the level to zlib (Z_DEFAULT_COMPRESSION, -1); a caller that names a level
// keeps it. Only Linux binds calls this way; elsewhere this file is empty and the default
// level serves.

#if defined(__linux__)

#include <dlfcn.h>

#include <atomic>

namespace {

constexpr int kDefaultLevel = -1;   // Z_DEFAULT_COMPRESSION
constexpr int kFastestLevel = 1;    // Z_BEST_SPEED

using DeflateInit = int (*)(void* stream, int level, const char* version, int streamSize);

DeflateInit LibraryDeflateInit()
{
    static std::atomic<DeflateInit> found{nullptr};
    DeflateInit f = found.load(std::memory_order_acquire);
    if (!f) {
        f = reinterpret_cast<DeflateInit>(dlsym(RTLD_NEXT, "deflateInit_"));
        found.store(f, std::memory_order_release);
    }
    return f;
}

}  // namespace

// zlib's deflateInit macro calls this with its version and the size of its z_stream; both
// pass on unchanged, so the library checks them as it always does.
extern "C" __attribute__((visibility("default"))) int deflateInit_(void* stream, int level, const char* version,
                                                                  int streamSize)
{
    const DeflateInit f = LibraryDeflateInit();
    if (!f) return -2;   // Z_STREAM_ERROR: no zlib in the process, so nobody could call this
    return f(stream, level == kDefaultLevel ? kFastestLevel : level, version, streamSize);
}

#endif
