#pragma once
// The maker's contact data and product name as printed on the pages. Kept in one place so
// the supplier block, the product line and the about box say the same thing.
// Texts are Windows-1252 bytes.

namespace hersteller {

inline constexpr const char* kProduktName = "Nivora";
inline constexpr const char* kBezugZeile =
    "Die Auswerte-Software Nivora 4 k\xF6nnen Sie beziehen \xFC" "ber die";
inline constexpr const char* kName = "Quendar GmbH";
inline constexpr const char* kTelefonFax = "Tel. +49 000 0000000  Fax +49 000 0000001";
inline constexpr const char* kEMail = "E-Mail: info@quendar.example";
inline constexpr const char* kWebAdresse = "www.quendar.example";
// The about box lists telephone and fax on lines of their own.
inline constexpr const char* kTelefon = "Tel. +49 000 0000000";
inline constexpr const char* kFax = "Fax +49 000 0000001";
inline constexpr const char* kEMailAdresse = "info@quendar.example";

}  // namespace hersteller
