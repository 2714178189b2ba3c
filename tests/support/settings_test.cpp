#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/self_run.h"
#include "common/test_util.h"
#include "support/paths.h"
#include "support/settings.h"

namespace {

/* The settings file of this test program, as Windows names the program. */
std::string SettingsPath()
{
    char module[MAX_PATH];
    DWORD got = GetModuleFileNameA(NULL, module, sizeof(module));
    std::string path(module, got);
    return path.substr(0, path.rfind('.')) + ".ini";
}

/* Each test starts without a settings file and leaves none behind. */
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        std::string path = SettingsPath();
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
        RemoveDirectoryA(path.c_str());
    }
};

TEST_F(SettingsTest, MissingFileGivesDefaults)
{
    ASSERT_FALSE(FileExists(SettingsPath()));
    EXPECT_EQ(1, ReadSetting("Settings", "MoveMethod", 1));
    EXPECT_EQ(200, ReadSetting("Settings", "PanelColWidth", 200));
    EXPECT_EQ(-3, ReadSetting("Settings", "UseColWidth", -3));
    EXPECT_FALSE(FileExists(SettingsPath())) << "reading made the file";
}

TEST_F(SettingsTest, SectionWithoutTheKeyGivesTheDefault)
{
    ASSERT_TRUE(WriteFileBytes(SettingsPath(), "[Settings]\r\nPanelColWidth=250\r\n[Other]\r\nUseColWidth=5\r\n"));
    EXPECT_EQ(250, ReadSetting("Settings", "PanelColWidth", 200));
    EXPECT_EQ(100, ReadSetting("Settings", "UseColWidth", 100)) << "key of another section";
    EXPECT_EQ(1, ReadSetting("Settings", "MoveMethod", 1));
}

TEST_F(SettingsTest, ValueTextsAsTheyRead)
{
    struct {
        const char *name;
        const char *text;
        int expected;
    } cases[] = {
        { "negative", "-5", -5 },
        { "zero", "0", 0 },
        { "plain number", "250", 250 },
        { "largest", "2147483647", INT_MAX },
        { "smallest", "-2147483648", INT_MIN },
        { "spaces around", "  42  ", 42 },
        { "not a number", "abc", 0 },
        { "lone minus", "-", 0 },
        { "digits then garbage", "250px", 250 },
        { "bytes above 127", "\xff\xfe\x80", 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(SettingsPath(), std::string("[Settings]\r\nValue=") + c.text + "\r\n"));
        EXPECT_EQ(c.expected, ReadSetting("Settings", "Value", 77)) << "value text \"" << c.text << "\"";
    }
}

TEST_F(SettingsTest, NamesMatchWithoutRegardToCase)
{
    ASSERT_TRUE(WriteFileBytes(SettingsPath(), "[SETTINGS]\r\nmovemethod=0\r\n"));
    EXPECT_EQ(0, ReadSetting("Settings", "MoveMethod", 1));
    WriteSetting("settings", "MOVEMETHOD", 1);
    EXPECT_EQ(1, ReadSetting("Settings", "MoveMethod", 7));
    std::string text = ReadFileBytes(SettingsPath());
    EXPECT_EQ(std::string::npos, text.find("[settings]")) << "a second section was added: " << text;
}

TEST_F(SettingsTest, WritesDecimalTextAndReadsItBack)
{
    const int values[] = { -5, 0, 1, 300, INT_MAX, INT_MIN };
    for (int value : values) {
        SCOPED_TRACE(value);
        WriteSetting("Settings", "PanelColWidth", value);
        char line[64];
        wsprintfA(line, "PanelColWidth=%d\r\n", value);
        std::string text = ReadFileBytes(SettingsPath());
        EXPECT_NE(std::string::npos, text.find(line)) << "file holds: " << text;
        EXPECT_EQ(value, ReadSetting("Settings", "PanelColWidth", 77));
    }
    EXPECT_EQ("[Settings]\r\nPanelColWidth=-2147483648\r\n", ReadFileBytes(SettingsPath()))
        << "one section, one key";
}

TEST_F(SettingsTest, OtherLinesStayAsTheyWere)
{
    const std::string before =
        "[Other]\r\nName=keep me\r\n"
        "[Settings]\r\nMoveMethod=1\r\nPanelColWidth=250\r\nUseColWidth=90\r\n"
        "[Tail]\r\nX=1\r\n";
    ASSERT_TRUE(WriteFileBytes(SettingsPath(), before));
    WriteSetting("Settings", "PanelColWidth", 300);
    std::string expected = before;
    expected.replace(expected.find("PanelColWidth=250"), 17, "PanelColWidth=300");
    EXPECT_EQ(expected, ReadFileBytes(SettingsPath())) << "replacing a value";

    ASSERT_TRUE(WriteFileBytes(SettingsPath(), "[Other]\r\nName=keep me\r\n"));
    WriteSetting("Settings", "MoveMethod", 0);
    EXPECT_EQ("[Other]\r\nName=keep me\r\n[Settings]\r\nMoveMethod=0\r\n", ReadFileBytes(SettingsPath()))
        << "adding the section";
    EXPECT_EQ(0, ReadSetting("Settings", "MoveMethod", 1));
}

TEST_F(SettingsTest, FileThatCannotBeOpenedReadsDefaults)
{
    /* a folder where the settings file belongs: neither read nor written */
    ASSERT_TRUE(CreateDirectoryA(SettingsPath().c_str(), NULL));
    EXPECT_EQ(200, ReadSetting("Settings", "PanelColWidth", 200));
    WriteSetting("Settings", "PanelColWidth", 5);
    EXPECT_EQ(200, ReadSetting("Settings", "PanelColWidth", 200));
    EXPECT_EQ(1, IsDirectory(SettingsPath().c_str()));
}

/* Run only as a copy of this program (see RunSelfCopy): the copy moves its
   own folder away, so its settings file now lies in a missing folder. */
TEST(SettingsCopy, DISABLED_FolderGoneUnderTheProgram)
{
    char directory[MAX_PATH];
    ProgramDirectory(directory);
    StripBackslash(directory);
    std::string moved = std::string(directory) + "-gone";
    ASSERT_TRUE(MoveFileA(directory, moved.c_str())) << GetLastError();
    WriteSetting("Settings", "MoveMethod", 0);
    EXPECT_EQ(1, ReadSetting("Settings", "MoveMethod", 1));
    EXPECT_EQ(200, ReadSetting("Settings", "PanelColWidth", 200));
    EXPECT_FALSE(IsDirectory(directory)) << "the write made the missing folder";
}

TEST(SettingsBesideProgram, MissingFolderReadsDefaults)
{
    std::string base = MakeTempFolder("settings");
    EXPECT_EQ(0, RunSelfCopy(base + "\\program", "velmora.exe", "SettingsCopy.DISABLED_FolderGoneUnderTheProgram"));
    EXPECT_EQ(1, IsDirectory((base + "\\program-gone").c_str())) << "the copy did not run";
    EXPECT_FALSE(FileExists(base + "\\program-gone\\velmora.ini"));
    EXPECT_FALSE(FileExists(base + "\\program")) << "the write made the missing folder";
    RemoveTree(base);
}

}  // namespace
