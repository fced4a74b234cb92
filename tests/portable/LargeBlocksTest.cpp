// The large-block allocator of nivora-cli: on Linux helper threads map the pages of every
// block of 4 MiB or more while it is being filled; elsewhere the header is empty. Either way
// a block holds exactly what is written to it, also when it is freed while being mapped.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/LargeBlocks.h"

TEST(LargeBlocks, BlocksHoldWhatIsWritten)
{
    auto fill = [](int seed, std::vector<std::uint64_t>& fehler) {
        for (int runde = 0; runde < 6; ++runde) {
            // 4 MiB exactly, 12 MiB, and one just below the threshold.
            for (std::size_t bytes : {std::size_t{4} << 20, std::size_t{12} << 20, (std::size_t{4} << 20) - 8}) {
                const std::size_t n = bytes / sizeof(std::uint64_t);
                std::unique_ptr<std::uint64_t[]> block(new std::uint64_t[n]);
                for (std::size_t i = 0; i < n; ++i) block[i] = i * 2654435761u + seed + runde;
                for (std::size_t i = 0; i < n; i += 511)
                    if (block[i] != i * 2654435761u + seed + runde) fehler.push_back(i);
                // Half the blocks go before the helpers can have reached their end.
                if (runde % 2) block.reset(new std::uint64_t[n]);
            }
        }
    };
    std::vector<std::uint64_t> fehler1, fehler2;
    std::thread t([&] { fill(7, fehler2); });
    fill(1, fehler1);
    t.join();
    EXPECT_TRUE(fehler1.empty());
    EXPECT_TRUE(fehler2.empty());
}
