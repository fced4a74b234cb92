// Quick answers to "which glyph shows this character" for the page faces. Qt's PDF writer,
// embedding a face, asks FreeType that for every one of the 65,536 characters of the basic
// plane to map the face's glyphs back to text (the file stays searchable); for the five faces
// of a diagram printout that was about a tenth of the whole command's work, nearly all of it
// answering "none".
//
// This program defines FreeType's FT_Get_Char_Index itself (the dynamic linker binds Qt's calls
// to it). For the Liberation faces, the ones the pages are drawn with, it notes once per face
// and character map which characters of the basic plane have a glyph, by walking the map, and
// answers the others with "none" at once; every other question goes to FreeType. A character
// wrongly answered "none" would be drawn from another font: a test draws every character a
// measurement file can hold and finds no other font in the file.
// Only Linux binds calls this way; elsewhere this file is empty.

#if defined(__linux__)

#include <dlfcn.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using GetCharIndexFn = FT_UInt (*)(FT_Face, FT_ULong);
using DoneFaceFn = FT_Error (*)(FT_Face);

constexpr FT_ULong kPlane = 0x10000;

struct Mapped {
    std::atomic<FT_Face> face;   // null once FreeType has let the face go
    FT_CharMap charmap;
    std::uint64_t bits[kPlane / 64];

    bool Has(FT_ULong code) const { return (bits[code >> 6] >> (code & 63)) & 1; }
};

GetCharIndexFn Library()
{
    static const GetCharIndexFn f = reinterpret_cast<GetCharIndexFn>(dlsym(RTLD_NEXT, "FT_Get_Char_Index"));
    return f;
}

std::mutex mappedMutex;
// Never freed while the program runs: another thread may still look at one it found.
std::vector<std::unique_ptr<Mapped>> mappedFaces;
thread_local Mapped* lastUsed = nullptr;

bool PageFace(FT_Face face)
{
    return face->family_name && std::strncmp(face->family_name, "Liberation ", 11) == 0;
}

Mapped* Find(FT_Face face, GetCharIndexFn library)
{
    std::lock_guard<std::mutex> lock(mappedMutex);
    for (const auto& m : mappedFaces)
        if (m->face.load(std::memory_order_relaxed) == face && m->charmap == face->charmap) return m.get();
    auto m = std::make_unique<Mapped>();
    m->charmap = face->charmap;
    std::memset(m->bits, 0, sizeof m->bits);
    if (library(face, 0) != 0) m->bits[0] |= 1;
    FT_UInt glyph = 0;
    for (FT_ULong code = FT_Get_Next_Char(face, 0, &glyph); glyph != 0 && code < kPlane;
         code = FT_Get_Next_Char(face, code, &glyph))
        m->bits[code >> 6] |= std::uint64_t(1) << (code & 63);
    m->face.store(face, std::memory_order_relaxed);
    mappedFaces.push_back(std::move(m));
    return mappedFaces.back().get();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong code)
{
    const GetCharIndexFn library = Library();
    if (!library) return 0;   // no FreeType in the process, so nobody could call this
    if (code < kPlane && face && face->charmap) {
        Mapped* m = lastUsed;
        if (!m || m->face.load(std::memory_order_relaxed) != face || m->charmap != face->charmap) {
            if (!PageFace(face)) return library(face, code);
            m = lastUsed = Find(face, library);
        }
        if (!m->Has(code)) return 0;
    }
    return library(face, code);
}

// A face let go may be followed by another at the same address: its notes go with it.
extern "C" __attribute__((visibility("default"))) FT_Error FT_Done_Face(FT_Face face)
{
    static const DoneFaceFn library = reinterpret_cast<DoneFaceFn>(dlsym(RTLD_NEXT, "FT_Done_Face"));
    {
        std::lock_guard<std::mutex> lock(mappedMutex);
        for (const auto& m : mappedFaces)
            if (m->face.load(std::memory_order_relaxed) == face) m->face.store(nullptr, std::memory_order_relaxed);
    }
    return library ? library(face) : FT_Err_Invalid_Face_Handle;
}

#endif
