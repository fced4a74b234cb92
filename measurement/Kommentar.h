#pragma once
// A remark: a text that is empty for nearly every point. It holds one pointer (null when
// empty) instead of a std::string, and the pointer's lowest bit, which an allocation never
// uses, carries the flag that the point has a remark. The flag is kept apart from the text:
// a remark may be flagged with an empty text and carry a text without the flag, and
// assigning a text leaves the flag as it is. A run keeps its remarks beside its points
// (Kommentare.h). Reads as a std::string_view; copying copies text and flag.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

class CKommentar {
public:
    CKommentar() noexcept = default;
    // Explicit, so that comparing with a std::string has one way only.
    explicit CKommentar(std::string_view text) { Assign(text); }
    CKommentar(const CKommentar& other) : CKommentar(other.view()) { SetFlag(other.Flag()); }
    CKommentar(CKommentar&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
    ~CKommentar() { delete[] Block(); }

    CKommentar& operator=(const CKommentar& other)
    {
        if (this != &other) {
            Assign(other.view());
            SetFlag(other.Flag());
        }
        return *this;
    }
    CKommentar& operator=(CKommentar&& other) noexcept
    {
        if (this != &other) {
            delete[] Block();
            bits_ = std::exchange(other.bits_, 0);
        }
        return *this;
    }
    // A text: the flag stays as it was.
    CKommentar& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }
    CKommentar& operator=(const std::string& text) { return *this = std::string_view(text); }
    CKommentar& operator=(const char* text) { return *this = std::string_view(text); }

    bool empty() const { return Block() == nullptr; }
    std::size_t size() const
    {
        std::size_t n = 0;
        if (const char* b = Block()) std::memcpy(&n, b, sizeof n);
        return n;
    }
    // NUL-terminated, "" when empty.
    const char* c_str() const
    {
        const char* b = Block();
        return b ? b + sizeof(std::size_t) : "";
    }
    const char* data() const { return c_str(); }
    std::string_view view() const { return {c_str(), size()}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }
    // Empties the text; the flag stays.
    void clear()
    {
        delete[] Block();
        bits_ &= kFlag;
    }

    // The point's flag that it has a remark.
    bool Flag() const { return (bits_ & kFlag) != 0; }
    void SetFlag(bool on) { bits_ = on ? bits_ | kFlag : bits_ & ~kFlag; }
    // Trims, folds UTF-8 umlauts and sets the flag; a blank text empties the text and leaves
    // the flag alone.
    void SetComment(std::string_view text);

    // Texts only; the flag is no part of the text.
    friend bool operator==(const CKommentar& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CKommentar& a, const CKommentar& b) { return a.view() == b.view(); }

private:
    static constexpr std::uintptr_t kFlag = 1;
    static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 2, "the flag needs a free lowest bit");
    char* Block() const { return reinterpret_cast<char*>(bits_ & ~kFlag); }

    void Assign(std::string_view text)
    {
        char* block = nullptr;
        if (!text.empty()) {
            // Length, bytes, NUL. Built before the old block goes: text may be a part of it.
            // operator new[] gives blocks aligned for any type, so the lowest bit is free.
            block = new char[sizeof(std::size_t) + text.size() + 1];
            const std::size_t n = text.size();
            std::memcpy(block, &n, sizeof n);
            std::memcpy(block + sizeof n, text.data(), n);
            block[sizeof n + n] = '\0';
        }
        delete[] Block();
        bits_ = reinterpret_cast<std::uintptr_t>(block) | (bits_ & kFlag);
    }

    // The block (length, then the bytes and a NUL; null for the empty text) and the flag.
    std::uintptr_t bits_ = 0;
};
