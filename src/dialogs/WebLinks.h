#pragma once

#include <QString>
#include <QUrl>

/// Hands web addresses to the desktop. Tests put their own in place of the browser.
class TAddressOpener
{
public:
    virtual ~TAddressOpener() = default;
    /// Opens Address in the user's default browser; false when that failed.
    virtual bool OpenAddress(const QUrl &Address) = 0;
};

/// Opens Address with the opener in force: the desktop's default browser unless
/// SetAddressOpener gave another; false when it could not be opened (see OpenLink, which
/// tells the user).
bool OpenWebAddress(const QUrl &Address);

/// Makes Opener the one OpenWebAddress uses until the next call; nullptr restores the
/// desktop's. The caller keeps ownership and must call again before Opener goes.
void SetAddressOpener(TAddressOpener *Opener);

/// The help page built into the program (a qrc: address), so that help works from the build
/// folder, a portable copy or an installation alike.
QUrl EmbeddedHelpAddress();

/// What "Online Help" opens: the product page the build names, or by default the help
/// page built into the program.
QUrl ProductPageAddress();

/// What the About window's link opens: the home page the build names, or by default the
/// help page built into the program.
QUrl HomePageAddress();

/// The short text of a link to Address: a web address without its scheme and final "/"
/// ("hueloft.example.org"), a file or the built-in page by its name.
QString AddressLinkText(const QUrl &Address);
