#include <gtest/gtest.h>

#include <string>

#include "common/test_util.h"
#include "support/identity.h"

namespace {

/* The value of one VALUE line of the version block in res/velmora.rc. */
std::string ResourceValue(const std::string &script, const std::string &name)
{
    std::string key = "VALUE \"" + name + "\", \"";
    size_t at = script.find(key);
    if (at == std::string::npos)
        return "(no " + name + " in the resource script)";
    at += key.size();
    return script.substr(at, script.find('"', at) - at);
}

TEST(ReadProgramIdentity, ReadsTheVersionResource)
{
    std::string script = ReadFileBytes(WindowsPathOf(EnvironmentValue("VELMORA_SOURCE") + "/res/velmora.rc"));
    ASSERT_FALSE(script.empty()) << "res/velmora.rc not found from VELMORA_SOURCE";

    ProgramIdentity identity;
    FillMemory(&identity, sizeof(identity), 'Z');
    ReadProgramIdentity(&identity);
    EXPECT_STREQ("Velmora", identity.productName);
    EXPECT_STREQ("1, 1, 0, 2", identity.fileVersion);
    EXPECT_EQ(ResourceValue(script, "LegalCopyright"), identity.legalCopyright);
    EXPECT_NE(std::string::npos, std::string(identity.legalCopyright).find("Copyright"));

    /* every field is filled whole: nothing of the old content after the text */
    const char *fields[] = { identity.productName, identity.fileVersion, identity.legalCopyright };
    for (const char *field : fields) {
        SCOPED_TRACE(field);
        for (size_t i = lstrlenA(field); i < sizeof(identity.productName); i++)
            ASSERT_EQ('\0', field[i]) << "byte " << i;
    }
}

}  // namespace
