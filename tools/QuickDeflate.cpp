// PDF streams compressed fast. Qt's PDF writer compresses every page and font stream with
// zlib at its default level and offers no setting for it; on a diagram printout that
// compression took about a third of the whole command.
//
// This program defines zlib's deflateInit_, deflate and deflateEnd itself: the dynamic linker
// binds the libraries' calls to the program's definitions. A stream the PDF writer sets up
// at the default level is compressed whole, when the writer finishes it, by libdeflate's
// fastest level (about twice zlib's fastest, and as small as zlib's default) when the system
// has libdeflate; otherwise zlib compresses it at its fastest level. Every other stream, and
// every stream given a level, goes to zlib untouched. Either way the stream decompresses to
// the very same bytes, so every page looks exactly as before. Only Linux binds calls this
// way; elsewhere this file is empty and the default level serves.

#if defined(__linux__)

#include <dlfcn.h>
#include <link.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

using DeflateInitFn = int (*)(z_streamp, int, const char*, int);
using DeflateFn = int (*)(z_streamp, int);
using DeflateEndFn = int (*)(z_streamp);

// libdeflate's whole-buffer interface, looked up at run time: the library is optional.
using AllocCompressorFn = void* (*)(int);
using ZlibCompressFn = std::size_t (*)(void*, const void*, std::size_t, void*, std::size_t);
using ZlibBoundFn = std::size_t (*)(void*, std::size_t);
using FreeCompressorFn = void (*)(void*);
using AdlerFn = std::uint32_t (*)(std::uint32_t, const void*, std::size_t);

struct Zlib {
    DeflateInitFn init = nullptr;
    DeflateFn deflate = nullptr;
    DeflateEndFn end = nullptr;
};

struct Whole {
    AllocCompressorFn alloc = nullptr;
    ZlibCompressFn compress = nullptr;
    ZlibBoundFn bound = nullptr;
    FreeCompressorFn free = nullptr;
    AdlerFn adler = nullptr;
    // The code of the library that holds Qt's PDF writer.
    std::uintptr_t writerBegin = 0;
    std::uintptr_t writerEnd = 0;
    bool usable = false;
};

const Zlib& Library()
{
    static const Zlib z = [] {
        Zlib r;
        r.init = reinterpret_cast<DeflateInitFn>(dlsym(RTLD_NEXT, "deflateInit_"));
        r.deflate = reinterpret_cast<DeflateFn>(dlsym(RTLD_NEXT, "deflate"));
        r.end = reinterpret_cast<DeflateEndFn>(dlsym(RTLD_NEXT, "deflateEnd"));
        return r;
    }();
    return z;
}

struct WriterSegments {
    std::uintptr_t function;
    Whole* whole;
};

// Finds the executable segment that holds the function.
int FindSegments(dl_phdr_info* info, std::size_t, void* data)
{
    auto* w = static_cast<WriterSegments*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        const std::uintptr_t end = begin + ph.p_memsz;
        if (w->function < begin || w->function >= end) continue;
        w->whole->writerBegin = begin;
        w->whole->writerEnd = end;
        return 1;
    }
    return 0;
}

const Whole& WholeStreams()
{
    static const Whole w = [] {
        Whole r;
        void* lib = dlopen("libdeflate.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return r;
        r.alloc = reinterpret_cast<AllocCompressorFn>(dlsym(lib, "libdeflate_alloc_compressor"));
        r.compress = reinterpret_cast<ZlibCompressFn>(dlsym(lib, "libdeflate_zlib_compress"));
        r.bound = reinterpret_cast<ZlibBoundFn>(dlsym(lib, "libdeflate_zlib_compress_bound"));
        r.free = reinterpret_cast<FreeCompressorFn>(dlsym(lib, "libdeflate_free_compressor"));
        r.adler = reinterpret_cast<AdlerFn>(dlsym(lib, "libdeflate_adler32"));
        // Any function of the PDF writer names its library; its loaded segments are where the
        // writer's calls come from.
        if (void* f = dlsym(RTLD_DEFAULT, "_ZN10QPdfWriter7newPageEv")) {
            WriterSegments found{reinterpret_cast<std::uintptr_t>(f), &r};
            dl_iterate_phdr(FindSegments, &found);
        }
        r.usable = r.alloc && r.compress && r.bound && r.free && r.adler && r.writerEnd > r.writerBegin;
        return r;
    }();
    return w;
}

// The state of a stream compressed whole. Its first member is never the stream itself, so
// zlib's own functions, handed such a stream by mistake, refuse it instead of reading it.
struct WholeStream {
    const void* tag;
    std::vector<unsigned char> input;
    std::vector<unsigned char> output;
    std::size_t handedOut = 0;
    bool compressed = false;
};

const char kTag = 0;

WholeStream* Own(z_streamp strm)
{
    if (!strm || !strm->state) return nullptr;
    auto* s = reinterpret_cast<WholeStream*>(strm->state);
    // A zlib state starts with the stream's address, never with the tag.
    return s->tag == &kTag ? s : nullptr;
}

bool FromPdfWriter(const void* caller)
{
    const Whole& w = WholeStreams();
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    return w.usable && at >= w.writerBegin && at < w.writerEnd;
}

// One compressor per thread, kept: setting one up costs more than a small stream.
void* Compressor()
{
    struct Holder {
        void* c = nullptr;
        ~Holder()
        {
            if (c) WholeStreams().free(c);
        }
    };
    thread_local Holder h;
    if (!h.c) h.c = WholeStreams().alloc(1);
    return h.c;
}

// The buffers of the stream finished last in this thread: the writer compresses one page after
// the other, and memory the system hands out anew for each would cost more than compressing.
struct Spare {
    std::vector<unsigned char> input;
    std::vector<unsigned char> output;
};
thread_local Spare spare;

int DeflateWhole(z_streamp strm, WholeStream& s, int flush)
{
    if (flush != Z_NO_FLUSH && flush != Z_FINISH) return Z_STREAM_ERROR;   // the writer asks for neither
    bool progress = false;
    if (strm->avail_in > 0) {
        if (s.compressed) return Z_STREAM_ERROR;   // input after the end
        try {
            s.input.insert(s.input.end(), strm->next_in, strm->next_in + strm->avail_in);
        } catch (const std::bad_alloc&) {
            return Z_MEM_ERROR;
        }
        strm->next_in += strm->avail_in;
        strm->total_in += strm->avail_in;
        strm->avail_in = 0;
        progress = true;
    }
    if (flush != Z_FINISH) return progress ? Z_OK : Z_BUF_ERROR;

    if (!s.compressed) {
        void* c = Compressor();
        if (!c) return Z_MEM_ERROR;
        const Whole& w = WholeStreams();
        try {
            s.output.resize(w.bound(c, s.input.size()));
        } catch (const std::bad_alloc&) {
            return Z_MEM_ERROR;
        }
        const std::size_t n = w.compress(c, s.input.data(), s.input.size(), s.output.data(), s.output.size());
        if (n == 0) return Z_STREAM_ERROR;   // cannot happen with a buffer of the bound's size
        s.output.resize(n);
        strm->adler = w.adler(1, s.input.data(), s.input.size());
        s.input.clear();
        s.compressed = true;
    }
    const std::size_t left = s.output.size() - s.handedOut;
    const std::size_t n = left < strm->avail_out ? left : strm->avail_out;
    if (n == 0 && left > 0) return Z_BUF_ERROR;
    std::memcpy(strm->next_out, s.output.data() + s.handedOut, n);
    s.handedOut += n;
    strm->next_out += n;
    strm->avail_out -= static_cast<uInt>(n);
    strm->total_out += n;
    return s.handedOut == s.output.size() ? Z_STREAM_END : Z_OK;
}

}  // namespace

// zlib's deflateInit macro calls this with its version and the size of its z_stream.
extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp strm, int level, const char* version,
                                                                  int streamSize)
{
    if (level == Z_DEFAULT_COMPRESSION && strm && version && version[0] == ZLIB_VERSION[0] &&
        streamSize == static_cast<int>(sizeof(z_stream)) && FromPdfWriter(__builtin_return_address(0))) {
        auto* s = new (std::nothrow) WholeStream{&kTag, std::move(spare.input), std::move(spare.output), 0, false};
        if (!s) return Z_MEM_ERROR;
        s->input.clear();
        s->output.clear();
        strm->state = reinterpret_cast<internal_state*>(s);
        strm->total_in = strm->total_out = 0;
        strm->msg = nullptr;
        strm->adler = 1;
        strm->data_type = Z_UNKNOWN;
        return Z_OK;
    }
    const Zlib& z = Library();
    if (!z.init) return Z_STREAM_ERROR;   // no zlib in the process, so nobody could call this
    return z.init(strm, level == Z_DEFAULT_COMPRESSION ? Z_BEST_SPEED : level, version, streamSize);
}

extern "C" __attribute__((visibility("default"))) int deflate(z_streamp strm, int flush)
{
    if (WholeStream* s = Own(strm)) return DeflateWhole(strm, *s, flush);
    const Zlib& z = Library();
    return z.deflate ? z.deflate(strm, flush) : Z_STREAM_ERROR;
}

extern "C" __attribute__((visibility("default"))) int deflateEnd(z_streamp strm)
{
    if (WholeStream* s = Own(strm)) {
        const bool finished = s->compressed && s->handedOut == s->output.size();
        spare.input = std::move(s->input);
        spare.output = std::move(s->output);
        delete s;
        strm->state = nullptr;
        return finished ? Z_OK : Z_DATA_ERROR;   // as zlib: ended before all output was taken
    }
    const Zlib& z = Library();
    return z.end ? z.end(strm) : Z_STREAM_ERROR;
}

#endif
