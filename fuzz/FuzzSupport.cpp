/*
 * Keeps a running count of live heap bytes through the sanitizer's allocation hooks and aborts
 * when it passes a limit. Constructing a MemoryBudget sets that limit relative to the current
 * count, and destroying it lifts the limit again. The file helpers share one folder, created on
 * first use, whose contents stay from one input to the next within a process.
 */
#include "fuzz/FuzzSupport.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

namespace fuzzsupport {

namespace {

std::string MakeFolder()
{
    // mkdtemp writes the final name over the X characters, so it needs a buffer it can change.
    std::string tmpl = (std::filesystem::temp_directory_path() / "nivora-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return tmpl;
}

struct Folder {
    std::string path = MakeFolder();
    pid_t owner = getpid();
    ~Folder()
    {
        // A child made by fork must not remove its parent's folder.
        if (getpid() != owner) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Heap bytes allocated since the hooks were installed, less those freed.
std::atomic<long long> live{0};
// LLONG_MAX means that no budget is active; counting goes on regardless.
std::atomic<long long> limit{LLONG_MAX};
std::atomic<long long> budgetInput{0};

// Runs inside the allocator, so the report is built on the stack and written directly to
// descriptor 2.
void OnMalloc(const volatile void*, size_t n)
{
    const long long now = live.fetch_add(static_cast<long long>(n), std::memory_order_relaxed) + static_cast<long long>(n);
    const long long l = limit.load(std::memory_order_relaxed);
    if (now <= l) return;
    limit.store(LLONG_MAX);   // the report must not trigger itself
    char text[160];
    int len = std::snprintf(text, sizeof text, "==memory budget== the heap grew past 64 MB + 2 x %lld bytes of input\n",
                            budgetInput.load());
    if (len > 0) (void)!write(2, text, static_cast<size_t>(len));
    std::abort();
}

void OnFree(const volatile void* p)
{
    // The hook gets no size and asks the allocator. Blocks older than the hooks are subtracted
    // too, so the count may go below zero; the limit is relative, so this does no harm.
    if (p) live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(p))),
                          std::memory_order_relaxed);
}

const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;

Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

}  // namespace

const std::string& TempFolder() { return TheFolder().path; }

MemoryBudget::MemoryBudget(size_t inputSize)
{
    (void)hooksInstalled;
    budgetInput.store(static_cast<long long>(inputSize));
    // With 5000000 bytes live and 1000 of input, the limit is 5000000 + 67108864 + 2000 =
    // 72110864. There is one limit per process, so budgets must not be nested.
    limit.store(live.load() + (64LL << 20) + 2 * static_cast<long long>(inputSize));
}

MemoryBudget::~MemoryBudget() { limit.store(LLONG_MAX); }

std::string WriteFile(const std::string& name, std::string_view bytes)
{
    std::string path = TempFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, so that a failed flush counts as well.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

void RemoveFile(const std::string& name)
{
    std::error_code ec;
    std::filesystem::remove(TempFolder() + "/" + name, ec);
}

// The views point into data, which must outlive them. The last part keeps further separators: two
// parts of "a", "b", "c" are "a" and the rest from "b" on.
std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t parts)
{
    std::vector<std::string_view> out;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (out.size() + 1 < parts) {
        size_t sep = rest.find('\x1e');
        if (sep == std::string_view::npos) break;
        out.push_back(rest.substr(0, sep));
        rest.remove_prefix(sep + 1);
    }
    out.push_back(rest);
    out.resize(parts);
    return out;
}

}  // namespace fuzzsupport
