#pragma once
// The remark of a measured point: a text that is empty for nearly every point. It holds one
// pointer (null when empty) instead of a std::string, which keeps a point at 40 bytes and a
// run of a million points 24 MB smaller in each of its two arrays. Reads as a
// std::string_view; assigning any text copies it.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

class CKommentar {
public:
    CKommentar() noexcept = default;
    // Explicit, so that comparing with a std::string has one way only.
    explicit CKommentar(std::string_view text) { Assign(text); }
    CKommentar(const CKommentar& other) : CKommentar(other.view()) {}
    CKommentar(CKommentar&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ~CKommentar() { delete[] block_; }

    CKommentar& operator=(const CKommentar& other)
    {
        if (this != &other) Assign(other.view());
        return *this;
    }
    CKommentar& operator=(CKommentar&& other) noexcept
    {
        if (this != &other) {
            delete[] block_;
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    CKommentar& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }
    CKommentar& operator=(const std::string& text) { return *this = std::string_view(text); }
    CKommentar& operator=(const char* text) { return *this = std::string_view(text); }

    bool empty() const { return block_ == nullptr; }
    std::size_t size() const
    {
        std::size_t n = 0;
        if (block_) std::memcpy(&n, block_, sizeof n);
        return n;
    }
    // NUL-terminated, "" when empty.
    const char* c_str() const { return block_ ? block_ + sizeof(std::size_t) : ""; }
    const char* data() const { return c_str(); }
    std::string_view view() const { return {c_str(), size()}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }
    void clear()
    {
        delete[] block_;
        block_ = nullptr;
    }

    friend bool operator==(const CKommentar& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CKommentar& a, const CKommentar& b) { return a.view() == b.view(); }

private:
    void Assign(std::string_view text)
    {
        char* block = nullptr;
        if (!text.empty()) {
            // Length, bytes, NUL. Built before the old block goes: text may be a part of it.
            block = new char[sizeof(std::size_t) + text.size() + 1];
            const std::size_t n = text.size();
            std::memcpy(block, &n, sizeof n);
            std::memcpy(block + sizeof n, text.data(), n);
            block[sizeof n + n] = '\0';
        }
        delete[] block_;
        block_ = block;
    }

    char* block_ = nullptr;   // length, then the bytes and a NUL; null for the empty text
};
