#include "app/ConfigStore.h"
#include "app/IniKeys.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(ConfigStore, TypedReads)
{
    TempDir dir;
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath(dir.File("VelmoraStockAgent.ini"));
    WriteFileBytes(config.Path(), "[VelmoraStockAgent]\n"
                                  "QuotePort=9731\n"
                                  "Word=abc\n"
                                  "Digits=12ab\n"
                                  "Empty=\n"
                                  "Zero=0\n"
                                  "Two=2\n"
                                  "Yes=yes\n");

    struct Case { const char* key; int asInt; bool asBoolDefTrue; };
    const Case cases[] = {
        {"QuotePort", 9731, true}, {"Word", 0, false}, {"Digits", 12, true},
        {"Empty", 0, false},       {"Zero", 0, false}, {"Two", 2, true},
        {"Yes", 0, false},         {"Missing", -7, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.GetInt("VelmoraStockAgent", c.key, -7), c.asInt) << c.key;
        EXPECT_EQ(config.GetBool("VelmoraStockAgent", c.key, true), c.asBoolDefTrue) << c.key;
    }
    EXPECT_FALSE(config.GetBool("VelmoraStockAgent", "Missing", false));
    EXPECT_EQ(config.GetString("VelmoraStockAgent", "Empty", "def"), "");
    EXPECT_EQ(config.GetString("VelmoraStockAgent", "Missing", "def"), "def");
    EXPECT_EQ(config.GetString("VelmoraStockAgent", "Missing"), "");
}

TEST(ConfigStore, WritesGoToTheFileAtOnce)
{
    TempDir dir;
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath(dir.File("VelmoraStockAgent.ini"));
    using namespace IniKeys;
    EXPECT_TRUE(config.SetString(kSessionSection, kWatchCodes, "sh600000"));
    EXPECT_TRUE(config.SetInt(kAppSection, kLastSection, -3));
    EXPECT_TRUE(config.SetBool(kSessionSection, kAutoRefresh, false));
    EXPECT_TRUE(config.SetBool(kSessionSection, kGuest, true));
    EXPECT_EQ(ReadFileBytes(config.Path()), "[VelmoraStockAgent]\n"
                                            "WatchCodes=sh600000\n"
                                            "AutoRefresh=0\n"
                                            "Guest=1\n"
                                            "\n[VelmoraStockAgentApp]\n"
                                            "LastSection=-3\n");

    // A change made by hand is seen by the next read.
    WriteFileBytes(config.Path(), "[VelmoraStockAgent]\nWatchCodes=sz000001\n");
    EXPECT_EQ(config.GetString(kSessionSection, kWatchCodes, kWatchCodesDefault), "sz000001");
}

TEST(ConfigStore, WithoutPathOrWritableFile)
{
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath("");
    EXPECT_EQ(config.GetString("S", "k", "def"), "def");
    EXPECT_EQ(config.GetInt("S", "k", 5), 5);
    EXPECT_TRUE(config.GetBool("S", "k", true));
    EXPECT_FALSE(config.SetString("S", "k", "v"));
    EXPECT_FALSE(config.SetInt("S", "k", 1));
    EXPECT_FALSE(config.SetBool("S", "k", true));

    TempDir dir;
    config.SetPath(dir.File("missing-dir/VelmoraStockAgent.ini"));
    EXPECT_FALSE(config.SetString("S", "k", "v"));
    EXPECT_EQ(config.GetString("S", "k", "def"), "def");
}
