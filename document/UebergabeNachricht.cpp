/*
 * Reads and writes a length-prefixed message of file names that may arrive in pieces. Lesen starts
 * from the first byte on each call and keeps no state between calls, so the caller passes
 * everything collected so far. Both of its passes use Durchgehen: the first only checks, the
 * second collects the names once the message is known to be whole. Schreiben builds the same
 * layout with PutU32 and PutText.
 */
#include "document/UebergabeNachricht.h"

#include <algorithm>
#include <utility>

#include "base/Util.h"
#include "resources/OeffnenTexte.h"

namespace uebergabe {

namespace {

constexpr std::u16string_view kTag = u"nivora-uebergabe-1";
constexpr uint32_t kKeinText = 0xFFFFFFFFu;

// The caller makes sure that four bytes are there from pos on. The step through unsigned char
// keeps bytes from 0x80 up from being sign-extended into the higher bits; 00 00 00 24 gives 36.
uint32_t U32(std::string_view b, std::size_t pos)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(b[pos])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[pos + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[pos + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[pos + 3]));
}

char16_t Zeichen(std::string_view b, std::size_t pos)
{
    return static_cast<char16_t>(static_cast<unsigned char>(b[pos]) << 8 | static_cast<unsigned char>(b[pos + 1]));
}

void PutU32(std::string& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

void PutText(std::string& out, std::u16string_view text)
{
    // The length counts bytes, not units: the 18 units of the tag give 36.
    PutU32(out, static_cast<uint32_t>(text.size() * 2));
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    }
}

Ergebnis Abgelehnt(std::string grund)
{
    Ergebnis e;
    e.status = Status::Abgelehnt;
    e.grund = std::move(grund);
    return e;
}

// One pass over what arrived: checks every bound as soon as its length field is there, and
// collects the names only when namen is given (the message is known to be whole then).
Ergebnis Durchgehen(std::string_view b, std::vector<std::u16string>* namen)
{
    auto zuGross = [] { return Abgelehnt(Sprintf(oeffnentexte::kUebergabeZuGross, static_cast<unsigned long>(kHoechstensBytes))); };
    Ergebnis weiter;   // Unvollstaendig
    std::size_t pos = 0;

    // The tag, compared as far as it arrived, so that garbage is refused at once.
    if (b.size() < 4) return weiter;
    if (U32(b, 0) != kTag.size() * 2) return Abgelehnt(oeffnentexte::kUebergabeUnbekannt);
    pos = 4;
    for (std::size_t i = 0; i < kTag.size(); ++i, pos += 2) {
        if (b.size() < pos + 2) return weiter;
        if (Zeichen(b, pos) != kTag[i]) return Abgelehnt(oeffnentexte::kUebergabeUnbekannt);
    }

    if (b.size() < pos + 4) return weiter;
    const uint32_t anzahl = U32(b, pos);
    pos += 4;
    // Checked before the reserve below, so a forged count cannot ask for more than
    // kHoechstensNamen entries.
    if (anzahl > kHoechstensNamen)
        return Abgelehnt(Sprintf(oeffnentexte::kUebergabeZuVieleNamen, static_cast<unsigned long>(anzahl),
                                 static_cast<unsigned long>(kHoechstensNamen)));
    if (namen) namen->reserve(anzahl);

    for (uint32_t n = 0; n < anzahl; ++n) {
        // Tested before the "more bytes needed" case; a message that could only be completed
        // beyond the limit is refused instead of being waited for.
        if (pos + 4 > kHoechstensBytes) return zuGross();
        if (b.size() < pos + 4) return weiter;
        uint32_t bytes = U32(b, pos);
        pos += 4;
        // Has to come before the even check, since 0xFFFFFFFF is odd and would be refused there.
        if (bytes == kKeinText) bytes = 0;   // a null string: an empty name
        if (bytes % 2 != 0) return Abgelehnt(oeffnentexte::kUebergabeUnbekannt);
        if (bytes / 2 > kHoechstensZeichen)
            return Abgelehnt(Sprintf(oeffnentexte::kUebergabeNameZuLang, static_cast<unsigned long>(bytes / 2),
                                     static_cast<unsigned long>(kHoechstensZeichen)));
        if (pos + bytes > kHoechstensBytes) return zuGross();
        // Every unit that arrived is looked at: a name with a null in it names no file.
        const std::size_t da = std::min<std::size_t>(bytes, (b.size() - pos) & ~std::size_t{1});
        std::u16string* name = nullptr;
        if (namen) {
            name = &namen->emplace_back();
            name->reserve(bytes / 2);
        }
        // da is rounded down to whole units: of a 10-byte name with 5 bytes arrived, 4 are checked
        // now and the split unit waits for the next call.
        for (std::size_t i = 0; i < da; i += 2) {
            const char16_t c = Zeichen(b, pos + i);
            if (c == 0) return Abgelehnt(oeffnentexte::kUebergabeNullzeichen);
            if (name) name->push_back(c);
        }
        if (da < bytes) return weiter;
        pos += bytes;
    }
    // A count of 0 is a whole message too: 4 + 36 + 4 = 44 bytes and no names.
    Ergebnis fertig;
    fertig.status = Status::Fertig;
    fertig.laenge = pos;
    return fertig;
}

}  // namespace

Ergebnis Lesen(std::string_view bytes)
{
    Ergebnis e = Durchgehen(bytes, nullptr);
    if (e.status != Status::Fertig) return e;
    // The result can be dropped, because the same bytes have just passed every check; status and
    // length come from the first pass. Nothing is allocated for names of a message that is
    // incomplete or refused.
    Durchgehen(bytes, &e.namen);
    return e;
}

// A name without characters is written with length 0; the marker for a null string is only
// understood when reading, not produced.
std::string Schreiben(const std::vector<std::u16string>& namen)
{
    std::string out;
    PutText(out, kTag);
    PutU32(out, static_cast<uint32_t>(namen.size()));
    for (const std::u16string& n : namen) PutText(out, n);
    return out;
}

}  // namespace uebergabe
