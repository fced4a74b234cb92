#pragma once
// Helpers shared by the fuzz targets: a private temporary folder per process, writing an input
// into it, and splitting one input into parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

// The folder of this process, made on the first call and removed when the process ends.
const std::string& TempFolder();

// Writes bytes to TempFolder()/name and returns the whole path.
std::string WriteFile(const std::string& name, std::string_view bytes);

// Removes TempFolder()/name when it is there.
void RemoveFile(const std::string& name);

// While it lives, the heap may grow by at most 64 MB plus twice the input's size; past that
// the process aborts with a report, so that the fuzzer keeps the input as a finding.
class MemoryBudget {
public:
    explicit MemoryBudget(size_t inputSize);
    ~MemoryBudget();
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;
};

// Splits at every byte 0x1E (record separator); missing parts are empty.
std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t parts);

}  // namespace fuzzsupport
