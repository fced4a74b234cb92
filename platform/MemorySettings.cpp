#include "platform/MemorySettings.h"

#include "base/Util.h"

namespace platform {

namespace {

unsigned char Lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool IsBelow(const std::string& name, const std::string& group)
{
    if (name.size() <= group.size() || name[group.size()] != '/') return false;
    for (std::size_t i = 0; i < group.size(); ++i)
        if (Lower(static_cast<unsigned char>(name[i])) != Lower(static_cast<unsigned char>(group[i])))
            return false;
    return true;
}

}  // namespace

bool MemorySettings::NoCase::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = Lower(static_cast<unsigned char>(a[i]));
        const unsigned char cb = Lower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

const std::string* MemorySettings::Find(const std::string& group, const std::string& key) const
{
    auto g = groups_.find(group);
    if (g == groups_.end()) return nullptr;
    auto v = g->second.find(key);
    return v == g->second.end() ? nullptr : &v->second;
}

bool MemorySettings::Has(const std::string& group, const std::string& key) const
{
    return Find(group, key) != nullptr;
}

int MemorySettings::GetInt(const std::string& group, const std::string& key, int def) const
{
    const std::string* text = Find(group, key);
    int value = def;
    if (text && ParseSettingInt(*text, value)) return value;
    return def;
}

std::string MemorySettings::GetText(const std::string& group, const std::string& key,
                                    const std::string& def) const
{
    const std::string* text = Find(group, key);
    return text ? *text : def;
}

void MemorySettings::SetInt(const std::string& group, const std::string& key, int value)
{
    groups_[group][key] = FormatInt(value);
}

void MemorySettings::SetText(const std::string& group, const std::string& key, const std::string& value)
{
    groups_[group][key] = value;
}

void MemorySettings::RemoveGroup(const std::string& group)
{
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (!NoCase{}(it->first, group) && !NoCase{}(group, it->first)) it = groups_.erase(it);
        else if (IsBelow(it->first, group)) it = groups_.erase(it);
        else ++it;
    }
}

std::vector<std::string> MemorySettings::Groups() const
{
    std::vector<std::string> names;
    for (const auto& g : groups_) names.push_back(g.first);
    return names;
}

std::vector<std::string> MemorySettings::Keys(const std::string& group) const
{
    std::vector<std::string> names;
    auto g = groups_.find(group);
    if (g != groups_.end())
        for (const auto& v : g->second) names.push_back(v.first);
    return names;
}

}  // namespace platform
