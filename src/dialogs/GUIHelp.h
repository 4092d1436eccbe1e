#pragma once

#include <QDialog>
#include <QUrl>

class QTextBrowser;
class QWidget;

/// The help window: the help page built into the program, with its links between sections
/// followed in place and links that leave the page handed to the desktop. Not modal; one
/// per owner, reused and raised when asked for again.
class TfmHelp : public QDialog
{
    Q_OBJECT

public:
    /// Owner is the window it belongs to (it closes with it); nullptr makes a window of its own.
    explicit TfmHelp(QWidget *Owner);

    /// Shows the page at Address (the built-in page, optionally with a #section).
    void ShowPage(const QUrl &Address);

    QTextBrowser *tbHelp = nullptr;

private:
    void tbHelpAnchorClicked(const QUrl &Link);
};

/// Opens Address for a user of Owner: the built-in help page in Owner's help window (made
/// when there is none), anything else through the desktop. When the desktop cannot open
/// it, a message box over Owner tells the user which link failed; it does not block.
void OpenLink(const QUrl &Address, QWidget *Owner);
