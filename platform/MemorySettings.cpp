/*
 * Keeps settings as triples of offsets into one growing byte string, sorted by group and key
 * without regard to ASCII case. Writers put texts into the string with Store and add entries at
 * the unsorted end; Settle sorts that end in and merges equal names. Lookups call Settle first and
 * then search by halves. Offsets stay valid when the string grows, but views returned by At do
 * not, so a view must be copied before the next Store.
 */
#include "platform/MemorySettings.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/Util.h"

namespace platform {

namespace {

unsigned char Lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Bytes compare unsigned, and a name that is the start of another sorts before it. Only A to Z are
// folded, so Windows-1252 umlauts in different case stay different names.
int CompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = Lower(static_cast<unsigned char>(a[i]));
        const unsigned char cb = Lower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// "A/B" lies below "A", "AB" does not. The size test comes first, so that the index of the '/' is
// within the name.
bool IsBelow(std::string_view name, std::string_view group)
{
    return name.size() > group.size() && name[group.size()] == '/' &&
           CompareNoCase(name.substr(0, group.size()), group) == 0;
}

}  // namespace

// Reads back what Store wrote, low 7 bits first; a set top bit means another length byte follows.
// The bytes AC 02 give 0x2C + (2 << 7) = 300.
std::string_view MemorySettings::At(std::uint32_t offset) const
{
    // A length of up to 28 bits in one to four bytes of 7 bits, then the text.
    std::uint32_t len = 0;
    int shift = 0;
    std::size_t p = offset;
    for (;;) {
        const auto b = static_cast<unsigned char>(bytes_[p++]);
        len |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
        shift += 7;
    }
    return std::string_view(bytes_).substr(p, len);
}

std::uint32_t MemorySettings::Store(std::string_view text)
{
    // Keeps the length within the four bytes of 7 bits that At expects, and offsets within 32
    // bits; the 4 is the most the length bytes can take.
    if (text.size() >= (std::size_t{1} << 28) ||
        bytes_.size() + text.size() + 4 > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("settings too large");
    const auto offset = static_cast<std::uint32_t>(bytes_.size());
    std::size_t len = text.size();
    do {
        const auto b = static_cast<unsigned char>(len & 0x7F);
        len >>= 7;
        bytes_.push_back(static_cast<char>(len ? (b | 0x80) : b));
    } while (len);
    bytes_.append(text);
    return offset;
}

// Brings entries_ to the state the searches need: sorted, with each name once. Entries before
// sortedCount_ are already so; the rest are in the order they were appended. It moves entries, so
// pointers from Find do not outlast a Settle that has work to do.
void MemorySettings::Settle() const
{
    if (sortedCount_ == entries_.size()) return;
    // Group, then key; equal names keep the order they were set in, so the first spelling and
    // the last value can be told.
    auto less = [this](const Entry& a, const Entry& b) {
        const int g = CompareNoCase(At(a.group), At(b.group));
        return g != 0 ? g < 0 : CompareNoCase(At(a.key), At(b.key)) < 0;
    };
    // Sorting the tail alone and merging it in spares sorting the old part again. Both steps are
    // stable and the old part comes first, so among equal names older entries stay in front.
    const auto tail = entries_.begin() + static_cast<std::ptrdiff_t>(sortedCount_);
    std::stable_sort(tail, entries_.end(), less);
    std::inplace_merge(entries_.begin(), tail, entries_.end(), less);

    // Entries i to j - 1 share one name: the first gives the spelling, the last the value.
    // "Farbe0=1" followed by "farbe0=2" leaves Farbe0 with 2.
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size();) {
        std::size_t j = i + 1;
        while (j < entries_.size() && !less(entries_[i], entries_[j])) ++j;
        Entry e = entries_[i];
        e.value = entries_[j - 1].value;
        entries_[out++] = e;
        i = j;
    }
    entries_.resize(out);
    // A group keeps the spelling it first came with: the store grows in the order things are
    // set, so that is the lowest offset among its entries.
    for (std::size_t i = 0; i < entries_.size();) {
        std::size_t j = i;
        std::uint32_t first = entries_[i].group;
        while (j < entries_.size() && CompareNoCase(At(entries_[j].group), At(entries_[i].group)) == 0)
            first = std::min(first, entries_[j++].group);
        for (std::size_t k = i; k < j; ++k) entries_[k].group = first;
        i = j;
    }
    sortedCount_ = entries_.size();
}

const MemorySettings::Entry* MemorySettings::Find(std::string_view group, std::string_view key) const
{
    Settle();
    // The 0 is a dummy, since lower_bound wants a value; the lambda compares with group and key
    // instead. It finds the first entry not below the name, which may be a different one, hence
    // the check after it.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), 0, [&](const Entry& e, int) {
        const int g = CompareNoCase(At(e.group), group);
        return g != 0 ? g < 0 : CompareNoCase(At(e.key), key) < 0;
    });
    if (it == entries_.end() || CompareNoCase(At(it->group), group) != 0 || CompareNoCase(At(it->key), key) != 0)
        return nullptr;
    return &*it;
}

std::string_view MemorySettings::GroupSpelling(std::string_view group) const
{
    Settle();
    auto it = std::lower_bound(entries_.begin(), entries_.end(), 0,
                               [&](const Entry& e, int) { return CompareNoCase(At(e.group), group) < 0; });
    return it != entries_.end() && CompareNoCase(At(it->group), group) == 0 ? At(it->group) : group;
}

bool MemorySettings::Has(const std::string& group, const std::string& key) const
{
    return Find(group, key) != nullptr;
}

int MemorySettings::GetInt(const std::string& group, const std::string& key, int def) const
{
    const Entry* e = Find(group, key);
    // Parsing goes into a copy, so a text that is no number yields def whatever the parser left in
    // value.
    int value = def;
    if (e && ParseSettingInt(std::string(At(e->value)), value)) return value;
    return def;
}

std::string MemorySettings::GetText(const std::string& group, const std::string& key,
                                    const std::string& def) const
{
    const Entry* e = Find(group, key);
    return e ? std::string(At(e->value)) : def;
}

void MemorySettings::SetInt(const std::string& group, const std::string& key, int value)
{
    SetText(group, key, FormatInt(value));
}

void MemorySettings::SetText(const std::string& group, const std::string& key, const std::string& value)
{
    if (const Entry* e = Find(group, key)) {
        // Just the value offset changes, so the order holds and no Settle is needed. The old text
        // stays in bytes_ unused.
        const_cast<Entry*>(e)->value = Store(value);
        return;
    }
    // A copy, because GroupSpelling may return a view into bytes_, which the Store calls below can
    // move.
    const std::string spelling(GroupSpelling(group));
    entries_.push_back({Store(spelling), Store(key), Store(value)});
    Settle();
}

void MemorySettings::Reserve(std::size_t bytes, std::size_t count)
{
    bytes_.reserve(bytes_.size() + bytes);
    entries_.reserve(entries_.size() + count);
}

void MemorySettings::AppendGroup(std::string_view group)
{
    appendGroup_ = Store(group);
    hasAppendGroup_ = true;
}

void MemorySettings::Append(std::string_view key, std::string_view value)
{
    if (!hasAppendGroup_) AppendGroup("");
    entries_.push_back({appendGroup_, Store(key), Store(value)});
    // The next limit is at least twice what remained after merging, so sorting stays rare as the
    // entries grow. 4096 distinct names raise it to 8192; if they merge to ten, it stays 4096.
    if (entries_.size() >= settleAt_) {
        Settle();
        settleAt_ = std::max<std::size_t>(settleAt_, 2 * entries_.size());
    }
}

void MemorySettings::RemoveGroup(const std::string& group)
{
    Settle();
    std::erase_if(entries_, [&](const Entry& e) {
        const std::string_view name = At(e.group);
        return CompareNoCase(name, group) == 0 || IsBelow(name, group);
    });
    // erase_if keeps the order, so the rest is still sorted; with the old count, Settle would take
    // a wrong place for the start of the tail.
    sortedCount_ = entries_.size();
}

// Equal groups are neighbours after Settle, so comparing with the last name found is enough. A
// group without entries does not appear.
std::vector<std::string> MemorySettings::Groups() const
{
    Settle();
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (names.empty() || CompareNoCase(names.back(), At(e.group)) != 0) names.emplace_back(At(e.group));
    return names;
}

std::vector<std::string> MemorySettings::Keys(const std::string& group) const
{
    Settle();
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (CompareNoCase(At(e.group), group) == 0) names.emplace_back(At(e.key));
    return names;
}

}  // namespace platform
