/*
 * Escapes text for JSON by copying runs of plain bytes whole and writing an escape only where one
 * is needed; the quoted form wraps the unquoted one.
 */
#include "base/JsonText.h"

namespace platform {

void AppendJsonString(std::string& out, std::string_view s)
{
    out += '"';
    AppendJsonStringPart(out, s);
    out += '"';
}

void AppendJsonStringPart(std::string& out, std::string_view s)
{
    static const char kHex[] = "0123456789abcdef";
    size_t run = 0;   // start of the bytes not yet copied
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + run, i - run);
        // The plain bytes before c have gone out; the next run begins after c, which is replaced
        // by its escape.
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    out.append(s.data() + run, s.size() - run);
}

}  // namespace platform
