#pragma once
// Settings held in memory: for tests, and under the settings nivora-cli reads from a file.
// Group and key names compare without regard to ASCII letter case, as registry names do; a
// name keeps the spelling it was first set with.
//
// Names and values live in one byte store and a value is three offsets into it, kept sorted by
// group and key: a settings file of a million short lines costs about its own size, where a
// tree of strings took seven times that.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"

namespace platform {

class MemorySettings : public SettingsStore {
public:
    bool Has(const std::string& group, const std::string& key) const override;
    int GetInt(const std::string& group, const std::string& key, int def) const override;
    std::string GetText(const std::string& group, const std::string& key,
                        const std::string& def) const override;
    void SetInt(const std::string& group, const std::string& key, int value) override;
    void SetText(const std::string& group, const std::string& key, const std::string& value) override;
    void RemoveGroup(const std::string& group) override;

    std::vector<std::string> Groups() const;
    std::vector<std::string> Keys(const std::string& group) const;

protected:
    // Many values in a row, as a file is read: each Append costs no search; they are sorted in,
    // with the later of two equal names winning as with SetText, by Settle() (also called on
    // any read, and now and then while appending so repeated names do not pile up).
    // Room for about `bytes` of names and values in `count` entries, so a large file is stored
    // without the doubling of growing containers.
    void Reserve(std::size_t bytes, std::size_t count);
    void AppendGroup(std::string_view group);
    void Append(std::string_view key, std::string_view value);
    void Settle() const;

private:
    struct Entry {
        std::uint32_t group, key, value;
    };
    std::string_view At(std::uint32_t offset) const;
    std::uint32_t Store(std::string_view text);
    const Entry* Find(std::string_view group, std::string_view key) const;
    std::string_view GroupSpelling(std::string_view group) const;

    // The store and the sorted entries change on Settle(), which reads do; both are held mutable
    // for it, as a lazily ordered cache is.
    mutable std::string bytes_;
    mutable std::vector<Entry> entries_;
    mutable std::size_t sortedCount_ = 0;
    std::size_t settleAt_ = 4096;
    std::uint32_t appendGroup_ = 0;
    bool hasAppendGroup_ = false;
};

}  // namespace platform
