#pragma once

#include <QDialog>

#include <string_view>

class QLabel;
class QPushButton;
class QWidget;

/// The About window: the program's name, version and licence, and a link to the home page.
/// Modal; open it with exec() and let it go afterwards.
class TfmAbout : public QDialog
{
    Q_OBJECT

public:
    /// Owner is the window it opens centred over.
    explicit TfmAbout(QWidget *Owner);

    /// Puts Text (lines ending in CR LF, as AboutText builds it) into LabelAbout.
    void SetAboutText(std::string_view Text);

    QPushButton *ButtonOk = nullptr;
    QLabel *imLogo = nullptr;
    QLabel *LabelAbout = nullptr;
    QLabel *LabelWww = nullptr;
    QWidget *Panel1 = nullptr;

    /// Opens the home page: the built-in help page in the help window (closing this one),
    /// an outside page in the default browser.
    void LabelWwwClick();

private:
    void FormCreate();
};
