/*
 * Decides where a link goes. An address of the built-in page ends in a help window, anything else
 * is passed to OpenWebAddress, and a failure there is reported in a message box. Clicks inside the
 * help window take the same route: the click handler scrolls or loads in place for the built-in
 * page and otherwise hands the address back to OpenLink, with the help window as owner.
 */
#include "dialogs/GUIHelp.h"

#include "base/DesignScale.h"
#include "base/Format.h"
#include "dialogs/WebLinks.h"
#include "lang/GUILang.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Design size, in pixels at 120 pixels per inch: room for the page's tables.
constexpr int DesignWidth = 760;
constexpr int DesignHeight = 640;

bool IsEmbeddedPage(const QUrl &Address)
{
    // The fragment is dropped before comparing, so "qrc:/help/help.html#colours" counts as the
    // built-in page just as the bare address does.
    return Address.adjusted(QUrl::RemoveFragment) == EmbeddedHelpAddress();
}

void TellLinkFailed(const QUrl &Address, QWidget *Owner)
{
    const std::string Text =
        Format::Format(Translate("The link %s cannot be opened."), {Address.toDisplayString().toStdString()});
    auto *Box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Hueloft"), QString::fromStdString(Text),
                                QMessageBox::Ok, Owner);
    Box->setObjectName(QStringLiteral("LinkFailure"));
    Box->button(QMessageBox::Ok)->setText(TranslatedText("OK"));
    // open() returns at once and nobody keeps the pointer, so the box has to free itself when it
    // is closed.
    Box->setAttribute(Qt::WA_DeleteOnClose);
    // Told without waiting: the command that followed the link has already returned.
    Box->open();
}

} // namespace

TfmHelp::TfmHelp(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("fmHelp"));
    setWindowTitle(TranslatedText("Help"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    tbHelp = new QTextBrowser(this);
    tbHelp->setObjectName(QStringLiteral("tbHelp"));
    // Every click comes here first, so that only links within the page are followed in place.
    tbHelp->setOpenLinks(false);
    connect(tbHelp, &QTextBrowser::anchorClicked, this, &TfmHelp::tbHelpAnchorClicked);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(tbHelp);
    resize(DesignScale(*this, DesignWidth), DesignScale(*this, DesignHeight));
}

void TfmHelp::ShowPage(const QUrl &Address)
{
    const QUrl Page = Address.adjusted(QUrl::RemoveFragment);
    // The source is set only when the page differs. Asking again for the page already shown,
    // without a section, therefore leaves the reader's scroll position alone.
    if (tbHelp->source() != Page) {
        tbHelp->setSource(Page);
    }
    if (Address.hasFragment()) {
        tbHelp->scrollToAnchor(Address.fragment());
    }
}

void TfmHelp::tbHelpAnchorClicked(const QUrl &Link)
{
    // A link such as "#colours" is relative; resolved against the current source it becomes a full
    // address that IsEmbeddedPage can recognise. An absolute link comes out unchanged.
    const QUrl Address = tbHelp->source().resolved(Link);
    if (IsEmbeddedPage(Address)) {
        ShowPage(Address);
    } else {
        // This cannot come back here in a loop: the address is already known not to be the
        // built-in page, so OpenLink takes its desktop branch.
        OpenLink(Address, this);
    }
}

void OpenLink(const QUrl &Address, QWidget *Owner)
{
    if (IsEmbeddedPage(Address)) {
        // Only direct children are searched, so a help window belonging to one of Owner's own
        // dialogs is not taken by mistake. Without an owner there is nothing to search, and each
        // call makes a new window.
        TfmHelp *Help =
            Owner != nullptr ? Owner->findChild<TfmHelp *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (Help == nullptr) {
            Help = new TfmHelp(Owner);
            Help->setAttribute(Qt::WA_DeleteOnClose);
        }
        Help->ShowPage(Address);
        Help->show();
        // A reused window may be minimally visible behind others, where show() alone changes
        // nothing; raising and activating bring it to the user.
        Help->raise();
        Help->activateWindow();
        return;
    }
    if (!OpenWebAddress(Address)) {
        TellLinkFailed(Address, Owner);
    }
}
