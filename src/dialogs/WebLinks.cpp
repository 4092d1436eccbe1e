#include "dialogs/WebLinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {

class TDesktopAddressOpener final : public TAddressOpener
{
public:
    bool OpenAddress(const QUrl &Address) override { return QDesktopServices::openUrl(Address); }
};

TAddressOpener *CurrentOpener = nullptr;

// A build setting's address, or the help page when the build left it empty.
QUrl ConfiguredAddress(const char *Setting, const QString &ProgramFolder)
{
    const QString Address = QString::fromUtf8(Setting);
    if (!Address.isEmpty()) {
        return QUrl(Address);
    }
    return QUrl::fromLocalFile(HelpPagePath(ProgramFolder));
}

} // namespace

bool OpenWebAddress(const QUrl &Address)
{
    static TDesktopAddressOpener DesktopOpener;
    TAddressOpener &Opener = CurrentOpener != nullptr ? *CurrentOpener : DesktopOpener;
    return Opener.OpenAddress(Address);
}

void SetAddressOpener(TAddressOpener *Opener)
{
    CurrentOpener = Opener;
}

QString HelpPagePath(const QString &ProgramFolder)
{
    const QDir Folder(ProgramFolder);
    const QString Candidates[] = {
        Folder.filePath(QString::fromLatin1(HelpPageBesideProgram)),
        Folder.filePath(QStringLiteral("../share/hueloft/help.html")),
    };
    for (const QString &Candidate : Candidates) {
        if (QFileInfo(Candidate).isFile()) {
            return QDir::cleanPath(QFileInfo(Candidate).absoluteFilePath());
        }
    }
    return QString::fromUtf8(HUELOFT_INSTALLED_HELP_PAGE);
}

QUrl ProductPageAddress(const QString &ProgramFolder)
{
    return ConfiguredAddress(HUELOFT_PRODUCT_PAGE, ProgramFolder);
}

QUrl HomePageAddress(const QString &ProgramFolder)
{
    return ConfiguredAddress(HUELOFT_HOME_PAGE, ProgramFolder);
}

QString AddressLinkText(const QUrl &Address)
{
    if (Address.isLocalFile()) {
        return QFileInfo(Address.toLocalFile()).fileName();
    }
    QString Text = Address.toDisplayString(QUrl::RemoveScheme);
    if (Text.startsWith(QStringLiteral("//"))) {
        Text.remove(0, 2);
    }
    if (Text.endsWith(QLatin1Char('/'))) {
        Text.chop(1);
    }
    return Text;
}
