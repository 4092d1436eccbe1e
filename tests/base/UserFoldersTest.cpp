/*
 * Checks that the config and cache folders come from their XDG variables when these hold an
 * absolute path, and otherwise lie under HOME. Each row changes the real process environment
 * through a scoped guard, calls the folder function, and has the old value restored before the
 * next row.
 */
#include "base/UserFolders.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace {

// Sets an environment variable (or unsets it for nullopt) and puts back its old value.
class TScopedVariable
{
public:
    TScopedVariable(const char *Name, std::optional<QByteArray> Value)
        : FName(Name), FOld(qgetenv(Name)), FHadOld(qEnvironmentVariableIsSet(Name))
    {
        if (Value)
            qputenv(Name, *Value);
        else
            qunsetenv(Name);
    }
    ~TScopedVariable()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so the
        // flag decides which state to restore.
        if (FHadOld)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    // A copy would restore the variable a second time.
    TScopedVariable(const TScopedVariable &) = delete;
    TScopedVariable &operator=(const TScopedVariable &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char *FName;
    QByteArray FOld;
    bool FHadOld;
};

struct TFolderCase
{
    const char *Name;
    const char *Variable;
    std::optional<QByteArray> Value;
    std::function<QString()> Folder;
    const char *Expected;
};

TEST(UserFolders, AnAbsoluteVariableWinsAndAnythingElseFallsBackToTheHomeFolder)
{
    // Stays in force for the whole test, so the fallback paths do not depend on who runs it.
    const TScopedVariable Home("HOME", QByteArray("/home/tester"));
    const TFolderCase Cases[] = {
        {"ConfigSet", "XDG_CONFIG_HOME", QByteArray("/etc/user-config"), UserFolders::ConfigFolder,
         "/etc/user-config"},
        {"ConfigUnset", "XDG_CONFIG_HOME", std::nullopt, UserFolders::ConfigFolder, "/home/tester/.config"},
        {"ConfigEmpty", "XDG_CONFIG_HOME", QByteArray(""), UserFolders::ConfigFolder, "/home/tester/.config"},
        {"ConfigRelative", "XDG_CONFIG_HOME", QByteArray("relative/config"), UserFolders::ConfigFolder,
         "/home/tester/.config"},
        {"CacheSet", "XDG_CACHE_HOME", QByteArray("/var/user-cache"), UserFolders::CacheFolder,
         "/var/user-cache"},
        {"CacheUnset", "XDG_CACHE_HOME", std::nullopt, UserFolders::CacheFolder, "/home/tester/.cache"},
        {"CacheRelative", "XDG_CACHE_HOME", QByteArray("cache"), UserFolders::CacheFolder,
         "/home/tester/.cache"},
    };
    for (const TFolderCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TScopedVariable Variable(Row.Variable, Row.Value);
        EXPECT_EQ(Row.Folder().toStdString(), Row.Expected);
    }
}

} // namespace
