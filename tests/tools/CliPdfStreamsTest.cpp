// The PDF files nivora-cli writes: each compressed stream decompresses whole, with its
// checksum, to the page it describes, and the text on a page reads back as it was printed.

#include <gtest/gtest.h>

#include <QByteArray>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "base/Text.h"

using namespace clitest;

namespace {

struct Streams {
    std::vector<std::string> flate;   // decompressed
    int broken = 0;                   // did not decompress whole
};

// Every stream object with /Filter /FlateDecode; its /Length is a number or a reference to one.
Streams FlateStreams(const std::string& pdf)
{
    Streams r;
    const std::regex head(R"(<<((?:[^<>]|<<[^<>]*>>)*)>>\s*stream\r?\n)");
    const std::regex direct(R"(/Length\s+(\d+)(?!\s+\d+\s+R))");
    const std::regex reference(R"(/Length\s+(\d+)\s+0\s+R)");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), head); it != std::sregex_iterator(); ++it) {
        const std::string dict = (*it)[1];
        if (dict.find("/FlateDecode") == std::string::npos) continue;
        std::smatch m;
        long long length = -1;
        if (std::regex_search(dict, m, reference)) {
            std::string obj = m[1].str();
            obj.insert(obj.begin(), '\n');
            obj += " 0 obj\n";
            const size_t at = pdf.find(obj);
            if (at != std::string::npos) length = std::stoll(pdf.substr(at + obj.size(), 20));
        } else if (std::regex_search(dict, m, direct)) {
            length = std::stoll(m[1]);
        }
        const size_t start = static_cast<size_t>(it->position() + it->length());
        if (length < 0 || start + static_cast<size_t>(length) > pdf.size()) {
            ++r.broken;
            continue;
        }
        // qUncompress wants the size first (a guess serves: it grows the buffer) and checks the
        // stream's Adler-32.
        const quint32 guess = static_cast<quint32>(length) * 16 + 64;
        QByteArray packed;
        packed.append(static_cast<char>(guess >> 24)).append(static_cast<char>(guess >> 16));
        packed.append(static_cast<char>(guess >> 8)).append(static_cast<char>(guess));
        packed.append(pdf.data() + start, static_cast<qsizetype>(length));
        const QByteArray plain = qUncompress(packed);
        if (plain.isEmpty()) ++r.broken;
        else r.flate.emplace_back(plain.constData(), static_cast<size_t>(plain.size()));
    }
    return r;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

TEST(ToolsPdfStreams, EveryStreamDecompressesWhole)
{
    Ordner ordner("pdf-streams");
    struct Case {
        std::string file;
        const char* kind;
        const char* pages;
        size_t minLines;   // line-to operators the page streams hold at least
    } cases[] = {
        {Example("f7-lindenallee.txt"), "diagram", "", 1000},
        {Example("f7-lindenallee.txt"), "evaluation", "", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.kind);
        const std::string out = ordner / (std::string(c.kind) + ".pdf");
        std::string args = "render " + Quote(c.file) + " --kind " + c.kind + " --out " + Quote(out);
        if (*c.pages) args += std::string(" --pages ") + c.pages;
        const Result r = RunCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const Streams s = FlateStreams(Bytes(out));
        EXPECT_EQ(s.broken, 0);
        ASSERT_GE(s.flate.size(), 2u);   // pages and fonts
        size_t lines = 0, texts = 0;
        for (const std::string& plain : s.flate) {
            lines += Count(plain, " l\n");
            texts += Count(plain, "> Tj\n");
        }
        EXPECT_GE(lines, c.minLines);
        EXPECT_GT(texts, 0u);
    }
}

// Every character a measurement file can hold (Windows-1252) is drawn with a glyph of the page
// faces (a character they were thought to lack would come from another font) and maps back to
// itself when the page is read. The header lines are printed in the page's head data.
TEST(ToolsPdfStreams, EveryCharacterOfTheFilesReadsBack)
{
    Ordner ordner("pdf-text");
    std::vector<std::string> zeilen;   // Windows-1252
    std::string zeile;
    for (int c = 0x21; c <= 0xFF; ++c) {
        // Undefined in the code page, a field separator the reader turns into a point, soft hyphen.
        if (c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xA0 || c == 0xAD ||
            c == ',' || c == ';')
            continue;
        zeile += static_cast<char>(c);
        if (zeile.size() == 24) zeilen.push_back(std::move(zeile)), zeile.clear();
    }
    if (!zeile.empty()) zeilen.push_back(zeile);
    // The head data show the first lines of a file; three files of three lines each.
    for (size_t start = 0; start < zeilen.size(); start += 3) {
        SCOPED_TRACE("lines from " + std::to_string(start));
        const std::string datei = ordner / ("zeichen" + std::to_string(start) + ".txt");
        std::string inhalt = "14.05.2024 09:32:10\r\n";
        for (size_t i = start; i < zeilen.size() && i < start + 3; ++i) {
            inhalt += 'Z';
            inhalt += std::to_string(i);
            inhalt += ": ";
            inhalt += zeilen[i];
            inhalt += "\r\n";
        }
        inhalt += "Position;Abweichung;Breite;Bemerkung\r\n0.0;0.4;3.50;0;\r\n0.1;0.2;3.50;0;\r\n";
        Put(datei, inhalt);
        const std::string pdf = ordner / ("zeichen" + std::to_string(start) + ".pdf");
        const Result r = RunCli("render " + Quote(datei) + " --kind diagram --out " + Quote(pdf));
        ASSERT_EQ(r.status, 0) << r.err;
        const Result text = RunShell("pdftotext -enc UTF-8 " + Quote(pdf) + " -");
        ASSERT_EQ(text.status, 0) << text.err;
        std::string gelesen;   // without the breaks of the text's lines
        for (char c : text.out)
            if (c != '\n' && c != ' ') gelesen += c;
        for (size_t i = start; i < zeilen.size() && i < start + 3; ++i)
            EXPECT_NE(gelesen.find(platform::FromCp1252(zeilen[i])), std::string::npos) << platform::FromCp1252(zeilen[i]);
        const Result fonts = RunShell("pdffonts " + Quote(pdf));
        ASSERT_EQ(fonts.status, 0) << fonts.err;
        std::istringstream liste(fonts.out);
        int n = 0;
        for (std::string name; std::getline(liste, name); ++n)
            if (n >= 2) {   // below the two heading lines
                EXPECT_EQ(name.rfind("Liberation", 0), 0u) << name;
            }
        EXPECT_GT(n, 2);
    }
}
