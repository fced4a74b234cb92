#include <gtest/gtest.h>

#include "measurement/Util.h"

TEST(Sprintf, LocaleFreeBasics)
{
    EXPECT_EQ(Sprintf("%.1f|%02d|%s|%5.2f|%-3d|", 4.0, 7, "x", 3.14159, 5), "4.0|07|x| 3.14|5  |");
}
