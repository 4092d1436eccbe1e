/*
 * Checks the addresses the program links to: that the links in the help page lead somewhere, that
 * the page built into the program equals the one in the source tree, how an address is shown as
 * text, and that opening one goes through the replaceable opener. The page is examined as plain
 * text with regular expressions, not parsed as HTML.
 */
#include "dialogs/WebLinks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace {

// A file that cannot be opened reads as empty text, so callers must check for that before trusting
// a comparison.
QString ReadText(const QString &Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(File.readAll());
}

// Collects the first capture group of each match, so Pattern needs a group around the wanted part.
QStringList Matches(const QString &Text, const QString &Pattern)
{
    QStringList Result;
    QRegularExpressionMatchIterator It = QRegularExpression(Pattern).globalMatch(Text);
    while (It.hasNext()) {
        Result << It.next().captured(1);
    }
    return Result;
}

class TRecordingOpener final : public TAddressOpener
{
public:
    bool OpenAddress(const QUrl &Address) override
    {
        Opened.push_back(Address);
        return true;
    }
    std::vector<QUrl> Opened;
};

TEST(WebLinksTest, EveryLinkOfTheHelpPageResolves)
{
    const QString Path = QStringLiteral(HUELOFT_SOURCE_DIR "/doc/help.html");
    const QString Page = ReadText(Path);
    ASSERT_FALSE(Page.isEmpty()) << "cannot read " << Path.toStdString();
    const QStringList IdList = Matches(Page, QStringLiteral("\\bid=\"([^\"]+)\""));
    const QSet<QString> Ids(IdList.begin(), IdList.end());
    const QStringList Links = Matches(Page, QStringLiteral("\\b(?:href|src)=\"([^\"]*)\""));
    ASSERT_FALSE(Links.isEmpty());
    for (const QString &Link : Links) {
        SCOPED_TRACE(Link.toStdString());
        const QUrl Address(Link);
        // The page is read offline: it may point into itself or at files beside it only.
        EXPECT_TRUE(Address.scheme().isEmpty());
        if (Link.startsWith(QLatin1Char('#'))) {
            EXPECT_TRUE(Ids.contains(Link.mid(1)));
        } else {
            // Resolved against the folder of the page. Only the path counts, so a link such as
            // "other.html#part" would be checked as "other.html".
            EXPECT_TRUE(QFileInfo(QFileInfo(Path).dir().filePath(Address.path())).exists());
        }
    }
}

TEST(WebLinksTest, BothPagesDefaultToTheHelpPageBuiltIntoTheProgram)
{
    // Built in, the page is there wherever the program runs from.
    const QUrl Expected = EmbeddedHelpAddress();
    EXPECT_EQ(ProductPageAddress(), Expected);
    EXPECT_EQ(HomePageAddress(), Expected);
    EXPECT_EQ(Expected.scheme(), QStringLiteral("qrc"));
    // QFile reads built-in resources under a leading colon, so the path of the qrc address is
    // turned into that form.
    const QString BuiltIn = ReadText(QLatin1Char(':') + Expected.path());
    // Needed because two unreadable pages would both be empty and compare as equal.
    EXPECT_FALSE(BuiltIn.isEmpty());
    EXPECT_EQ(BuiltIn, ReadText(QStringLiteral(HUELOFT_SOURCE_DIR "/doc/help.html")));
}

TEST(WebLinksTest, LinkTexts)
{
    // Web addresses lose their scheme and trailing slash; local and built-in files are shown by
    // file name alone.
    EXPECT_EQ(AddressLinkText(QUrl(QStringLiteral("https://hueloft.example.org/"))),
              QStringLiteral("hueloft.example.org"));
    EXPECT_EQ(AddressLinkText(QUrl(QStringLiteral("https://example.org/hueloft/"))),
              QStringLiteral("example.org/hueloft"));
    EXPECT_EQ(AddressLinkText(QUrl::fromLocalFile(QStringLiteral("/usr/share/hueloft/help.html"))),
              QStringLiteral("help.html"));
    EXPECT_EQ(AddressLinkText(EmbeddedHelpAddress()), QStringLiteral("help.html"));
}

TEST(WebLinksTest, AddressesGoToTheOpenerInForce)
{
    TRecordingOpener Opener;
    SetAddressOpener(&Opener);
    const QUrl Address(QStringLiteral("https://hueloft.example.org/"));
    EXPECT_TRUE(OpenWebAddress(Address));
    // Withdrawn before the assertion, which may leave the test early while Opener is a local
    // object.
    SetAddressOpener(nullptr);
    ASSERT_EQ(Opener.Opened.size(), 1u);
    EXPECT_EQ(Opener.Opened[0], Address);
}

} // namespace
