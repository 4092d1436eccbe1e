#include "dialogs/WebLinks.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {

class TDesktopAddressOpener final : public TAddressOpener
{
public:
    bool OpenAddress(const QUrl &Address) override { return QDesktopServices::openUrl(Address); }
};

TAddressOpener *CurrentOpener = nullptr;

// A build setting's address, or the built-in help page when the build left it empty.
QUrl ConfiguredAddress(const char *Setting)
{
    const QString Address = QString::fromUtf8(Setting);
    if (!Address.isEmpty()) {
        return QUrl(Address);
    }
    return EmbeddedHelpAddress();
}

} // namespace

// Q_INIT_RESOURCE names a function of the enclosing namespace, so it is called from the
// global one. A static library's resources are registered only through this call.
static void RegisterHelpResource()
{
    Q_INIT_RESOURCE(Help);
}

QUrl EmbeddedHelpAddress()
{
    RegisterHelpResource();
    return QUrl(QStringLiteral("qrc:/help/help.html"));
}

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

QUrl ProductPageAddress()
{
    return ConfiguredAddress(HUELOFT_PRODUCT_PAGE);
}

QUrl HomePageAddress()
{
    return ConfiguredAddress(HUELOFT_HOME_PAGE);
}

QString AddressLinkText(const QUrl &Address)
{
    if (Address.isLocalFile() || Address.scheme() == QStringLiteral("qrc")) {
        return QFileInfo(Address.path()).fileName();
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
