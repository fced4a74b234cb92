// The compressed streams of the PDF files nivora-cli writes: each one decompresses whole, with
// its checksum, to the page it describes.

#include <gtest/gtest.h>

#include <QByteArray>

#include <regex>
#include <string>
#include <vector>

#include "CliRun.h"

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
