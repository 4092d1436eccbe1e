#pragma once

#include <QCoreApplication>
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
/// SetAddressOpener gave another. Callers ignore the result: without a browser there is
/// nothing more to do.
bool OpenWebAddress(const QUrl &Address);

/// Makes Opener the one OpenWebAddress uses until the next call; nullptr restores the
/// desktop's. The caller keeps ownership and must call again before Opener goes.
void SetAddressOpener(TAddressOpener *Opener);

/// The help page's file name beside the program (a build folder or a portable copy).
inline constexpr const char *HelpPageBesideProgram = "hueloft-help.html";

/// The path of the help page: beside the program in ProgramFolder, else in the share
/// folder next to it (ProgramFolder/../share/hueloft), else in the share folder the
/// program was built to be installed in; that last path when none of them exists.
QString HelpPagePath(const QString &ProgramFolder = QCoreApplication::applicationDirPath());

/// What "Online Help" opens: the product page the build names, or by default the help
/// page as a file: address.
QUrl ProductPageAddress(const QString &ProgramFolder = QCoreApplication::applicationDirPath());

/// What the About window's link opens: the home page the build names, or by default the
/// help page as a file: address.
QUrl HomePageAddress(const QString &ProgramFolder = QCoreApplication::applicationDirPath());

/// The short text of a link to Address: a web address without its scheme and final "/"
/// ("hueloft.example.org"), a file by its name.
QString AddressLinkText(const QUrl &Address);
