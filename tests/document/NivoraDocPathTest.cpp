#include <gtest/gtest.h>

#include <filesystem>

#include "document/NivoraDoc.h"
#include "NivoraDocFixture.h"
#include "base/FilePath.h"

namespace fs = std::filesystem;

// File-system paths are UTF-8; messages are Windows-1252. A folder with an umlaut must read
// the same in the message as on disk.
TEST(NivoraDocPath, IntegrityMessageNamesAFolderWithUmlautsCorrectly)
{
    doctest::TempFolder tmp("umlaut");
    const fs::path dir = tmp.path() / platform::PathFromUtf8("Stra\xC3\x9F" "enm\xC3\xB6" "bel");
    fs::create_directories(dir);
    for (const char* name : {"f1002-pm01bs02-weidenweg.pbs", "f1002-pm01bs02-weidenweg.pbs.zi4"})
        fs::copy_file(fs::path(NIVORA_EXAMPLES) / name, dir / name);

    doctest::RecordingPrompts prompts;
    CNivoraDoc doc(VORGABEN(), &prompts);
    ASSERT_TRUE(doc.OnOpenDocument(platform::Utf8FromPath(dir / "f1002-pm01bs02-weidenweg.pbs")));
    const auto messages = prompts.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("Stra\xDF" "enm\xF6" "bel"), std::string::npos) << messages[0].text;
    EXPECT_EQ(messages[0].text.find("\xC3"), std::string::npos);
}
