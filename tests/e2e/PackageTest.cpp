// Builds the Debian package from the test build and runs the program out of it, as a
// user who installs the package would.
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>

namespace {

using TestSupport::RunProgram;
using TestSupport::TRunResult;

TEST(PackageTest, TheDebianPackageRunsFromAFreshRoot)
{
    for (const char *Tool : {"dpkg-shlibdeps", "dpkg-deb", "dpkg"}) {
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(Tool)).isEmpty())
            << Tool << " is not installed (scripts/test installs dpkg-dev)";
    }
    QTemporaryDir Work;
    ASSERT_TRUE(Work.isValid());
    TestSupport::TRunOptions Options = TestSupport::FixedLocaleAndHome(Work.path().toStdString());
    Options.Timeout = std::chrono::seconds(240);

    const std::string Output = Work.filePath(QStringLiteral("out")).toStdString();
    const TRunResult Packed =
        RunProgram(HUELOFT_CPACK,
                   {"--config", HUELOFT_BUILD_DIR "/CPackConfig.cmake", "-G", "DEB", "-B", Output}, Options);
    ASSERT_EQ(Packed.Status, 0) << Packed.Out << Packed.Err;
    const QStringList Debs = QDir(QString::fromStdString(Output)).entryList({QStringLiteral("*.deb")});
    ASSERT_EQ(Debs.size(), 1) << Packed.Out;
    const std::string Deb = Output + "/" + Debs[0].toStdString();

    // The dependencies come from the libraries the program links, not from a list; only Qt's
    // Wayland plugin, which is loaded by name rather than linked, is named by hand.
    const TRunResult Depends = RunProgram("/usr/bin/dpkg-deb", {"-f", Deb, "Depends"}, Options);
    EXPECT_NE(Depends.Out.find("libqt6widgets6"), std::string::npos) << Depends.Out;
    EXPECT_NE(Depends.Out.find("libxcb1"), std::string::npos) << Depends.Out;
    EXPECT_NE(Depends.Out.find("liblcms2-2"), std::string::npos) << Depends.Out;
    EXPECT_NE(Depends.Out.find("libxcb-xinerama0"), std::string::npos) << Depends.Out;
    EXPECT_NE(Depends.Out.find("libc6"), std::string::npos) << Depends.Out;
    EXPECT_NE(Depends.Out.find("qt6-wayland"), std::string::npos) << Depends.Out;

    const std::string Root = Work.filePath(QStringLiteral("root")).toStdString();
    const TRunResult Extracted = RunProgram("/usr/bin/dpkg", {"-x", Deb, Root}, Options);
    ASSERT_EQ(Extracted.Status, 0) << Extracted.Err;

    const std::string Program = Root + "/usr/bin/hueloft";
    const TRunResult Version = RunProgram(Program, {"--version"}, Options);
    EXPECT_EQ(Version.Status, 0);
    EXPECT_TRUE(Version.Out.starts_with("Hueloft ")) << Version.Out;
    const TRunResult Formatted = RunProgram(Program, {"format", "FF8000"}, Options);
    EXPECT_EQ(Formatted.Status, 0);
    EXPECT_EQ(Formatted.Out, "FF8000\n");
    EXPECT_TRUE(
        QDir(QString::fromStdString(Root + "/usr/share/hueloft")).exists(QStringLiteral("help.html")));
}

} // namespace
