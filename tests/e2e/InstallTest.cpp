// Installs the built program into a temporary prefix as `cmake --install` would for a
// user, and checks the installed files with the desktop's own validators.
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using TestSupport::RunProgram;
using TestSupport::TRunResult;

const char *const AppId = "io.github.hueloft.Hueloft";

// Fixture that gives each test an installation of its own. SetUp runs the install step into a
// fresh temporary directory, Installed() turns a path relative to the prefix into a full one, and
// Quiet() supplies the environment for the programs a test runs. The tests share no files, so they
// can run in any order.
class InstallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test looks at a
        // missing or half-finished installation.
        ASSERT_TRUE(Root.isValid());
        Prefix = Root.filePath(QStringLiteral("usr")).toStdString();
        const TRunResult Installed =
            RunProgram(HUELOFT_CMAKE, {"--install", HUELOFT_BUILD_DIR, "--prefix", Prefix}, Quiet());
        ASSERT_EQ(Installed.Status, 0) << Installed.Out << Installed.Err;
    }

    std::string Installed(const std::string &Path) const { return Prefix + "/" + Path; }

    // A fixed locale and a home of its own, so that no tool reads the user's settings.
    TestSupport::TRunOptions Quiet() const
    {
        TestSupport::TRunOptions Options = TestSupport::FixedLocaleAndHome(Root.path().toStdString());
        // A fixed width keeps line breaks in the formatted manual page the same on any terminal;
        // the check of the synopsis lines depends on it.
        Options.Set.push_back("MANWIDTH=80");
        return Options;
    }

    // The tool's full path, or empty when it is not installed.
    static std::string Tool(const char *Name)
    {
        return QStandardPaths::findExecutable(QString::fromLatin1(Name)).toStdString();
    }

    // Deletes the whole tree when the fixture is destroyed. Prefix lies inside it as "usr", and
    // the same directory is the home of the programs run.
    QTemporaryDir Root;
    std::string Prefix;
};

TEST_F(InstallTest, PutsEveryFileInItsPlace)
{
    const std::vector<std::string> Files = {
        "bin/hueloft",
        std::string("share/applications/") + AppId + ".desktop",
        std::string("share/metainfo/") + AppId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/hueloft.svg",
        "share/icons/hicolor/16x16/apps/hueloft.png",
        "share/icons/hicolor/48x48/apps/hueloft.png",
        "share/icons/hicolor/256x256/apps/hueloft.png",
        "share/hueloft/help.html",
        "share/man/man1/hueloft.1",
    };
    for (const std::string &File : Files) {
        SCOPED_TRACE(File);
        // A non-fatal check, so one run reports every missing file; a directory of that name fails
        // too.
        EXPECT_TRUE(QFileInfo(QString::fromStdString(Installed(File))).isFile());
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Installed("bin/hueloft"))).isExecutable());
}

TEST_F(InstallTest, TheInstalledProgramRuns)
{
    const TRunResult Version = RunProgram(Installed("bin/hueloft"), {"--version"}, Quiet());
    EXPECT_EQ(Version.Status, 0);
    EXPECT_TRUE(Version.Out.starts_with("Hueloft ")) << Version.Out;
    // Black on white has the highest contrast ratio: (1 + 0.05) / (0 + 0.05) = 21.
    const TRunResult Contrast =
        RunProgram(Installed("bin/hueloft"), {"contrast", "000000", "FFFFFF"}, Quiet());
    EXPECT_EQ(Contrast.Out, "21.00:1 normal=AAA large=AAA\n");
}

TEST_F(InstallTest, TheDesktopEntryIsClean)
{
    const std::string Validator = Tool("desktop-file-validate");
    ASSERT_FALSE(Validator.empty())
        << "desktop-file-validate is not installed (scripts/test installs desktop-file-utils)";
    const TRunResult Result =
        RunProgram(Validator, {Installed(std::string("share/applications/") + AppId + ".desktop")}, Quiet());
    EXPECT_EQ(Result.Status, 0) << Result.Out << Result.Err;
    // The validator can print warnings and hints and still exit with 0, so both streams must be
    // empty as well.
    EXPECT_EQ(Result.Out + Result.Err, "");
}

TEST_F(InstallTest, TheMetainfoIsClean)
{
    const std::string Validator = Tool("appstreamcli");
    ASSERT_FALSE(Validator.empty()) << "appstreamcli is not installed (scripts/test installs appstream)";
    // Without network access the result does not depend on whether the linked pages can be
    // reached.
    const TRunResult Result = RunProgram(
        Validator,
        {"validate", "--no-net", Installed(std::string("share/metainfo/") + AppId + ".metainfo.xml")},
        Quiet());
    EXPECT_EQ(Result.Status, 0) << Result.Out << Result.Err;
}

TEST_F(InstallTest, TheManualPageFormatsWithoutWarningsAndNamesEveryCommand)
{
    const std::string Man = Tool("man");
    ASSERT_FALSE(Man.empty()) << "man is not installed (scripts/test installs man-db)";
    // With -l the argument is read as a file, so a page already on the system is not found
    // instead. Formatter warnings go to the error stream, which must stay empty.
    const TRunResult Page =
        RunProgram(Man, {"--warnings", "-l", Installed("share/man/man1/hueloft.1")}, Quiet());
    EXPECT_EQ(Page.Status, 0);
    EXPECT_EQ(Page.Err, "");
    for (const char *Section : {"KEYS", "FILES", "EXIT STATUS", "COMMANDS"}) {
        // The newlines on both sides accept only a heading alone at the left margin, not the word
        // inside running text.
        EXPECT_NE(Page.Out.find(std::string("\n") + Section + "\n"), std::string::npos) << Section;
    }
    for (const char *Text : {"Alt+X", "Shift+Ctrl+Z", "-ini", "hueloft.ini", "Hueloft.cfg", "hueloft.txt"}) {
        EXPECT_NE(Page.Out.find(Text), std::string::npos) << Text;
    }

    // Every command that --help lists has its own entry, whose tag is the whole synopsis on
    // one line: a tag that wraps runs into the entry's text.
    const TRunResult Help = RunProgram(Installed("bin/hueloft"), {"--help"}, Quiet());
    const QString Usage = QString::fromStdString(Help.Out);
    // Group 1 is the synopsis without the program's name. A line needs a lowercase word and a
    // space after "hueloft", so option lines such as "  hueloft --version" are passed over.
    QRegularExpressionMatchIterator Commands =
        QRegularExpression(QStringLiteral("^  hueloft (([a-z]+) .*)$"), QRegularExpression::MultilineOption)
            .globalMatch(Usage);
    int Count = 0;
    while (Commands.hasNext()) {
        const std::string Synopsis = Commands.next().captured(1).toStdString();
        SCOPED_TRACE(Synopsis);
        ++Count;
        EXPECT_NE(Page.Out.find("\n       " + Synopsis + "\n"), std::string::npos);
    }
    // Guards against an empty pass: if --help failed or changed its layout, the loop would find
    // nothing to check.
    EXPECT_GE(Count, 5);
    // The notations grew beyond the first thirteen.
    EXPECT_EQ(Page.Out.find("thirteen"), std::string::npos);
}

} // namespace
