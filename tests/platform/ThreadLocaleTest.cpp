// A thread's own "C" locale: it keeps the decimal point while the process has a German locale,
// and the process's locale is untouched by it.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/ThreadLocale.h"

// On Windows the object does nothing (the program's start leaves the locale alone there).
#ifndef _WIN32

namespace {

const char* const kGerman = "de_DE.UTF-8";

std::string Zahl()
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    return buf;
}

}  // namespace

TEST(ThreadCLocale, KeepsTheDecimalPointInItsThreadOnly)
{
    if (!std::setlocale(LC_ALL, kGerman)) GTEST_FAIL() << "locale " << kGerman << " missing (scripts/deps installs it)";
    ASSERT_EQ(Zahl(), "1,5");
    std::string imThread, ohne, danach;
    std::thread([&] {
        {
            const platform::ThreadCLocale c;
            imThread = Zahl();
            // The process changes its locale meanwhile, as a starting program does.
            std::thread([] { std::setlocale(LC_ALL, kGerman); }).join();
            danach = Zahl();
        }
        ohne = Zahl();
    }).join();
    const std::string prozess = Zahl();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(imThread, "1.5");
    EXPECT_EQ(danach, "1.5");
    EXPECT_EQ(ohne, "1,5") << "the thread has the process's locale again";
    EXPECT_EQ(prozess, "1,5");
}

#endif
