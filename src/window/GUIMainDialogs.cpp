// The commands that open the program's other windows: the text sample, the About window
// and the help page.
#include "window/GUIMain.h"

#include "base/UserLocale.h"
#include "color/ColorModels.h"
#include "dialogs/AboutText.h"
#include "dialogs/AppIcon.h"
#include "dialogs/GUIAbout.h"
#include "dialogs/GUIFontSample.h"
#include "dialogs/GUIHelp.h"
#include "dialogs/WebLinks.h"
#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "list/CommentStore.h"
#include "window/GUIPickLoop.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <optional>
#include <string>

void TfmZozezIruved::ApplyApplicationIcon()
{
    // Set on the application, so that every window and dialog of the program shows it,
    // text samples and message boxes included.
    QApplication::setWindowIcon(ApplicationIcon());
    setWindowIcon(QApplication::windowIcon());
}

void TfmZozezIruved::acTextExecute()
{
    // The window keeps copies of the list, its comments and the notation selected now:
    // later changes here do not reach it, and it may outlive this window.
    const std::optional<TDisplayType> DisplayType = FPickLoop->DisplayType();
    const std::string DecimalSeparator = UserDecimalSeparator();
    TColorTextFunction ColorToText = [DisplayType, DecimalSeparator](TColor Color, bool Css) {
        return DisplayType ? FormatColor(Color, *DisplayType, Css, DecimalSeparator) : std::string();
    };
    // Owned by no window: it frees itself when closed.
    auto *Sample = new TfmFontSample(Comments(), std::move(ColorToText), ColorList().Colors(), this);
    Sample->setObjectName(QStringLiteral("fmFontSample"));
    Sample->setWindowTitle(acText->text());
    Sample->lbFore->setText(TranslatedText("Text"));
    Sample->lbBack->setText(TranslatedText("Background"));
    // A suggested colour joins the list as a picked one does; the window may outlive us.
    connect(Sample, &TfmFontSample::AddColorToList, this,
            [this](TColor Color) { FPickLoop->SetCurrentColor(Color, true); });
    // The next text window opens with the font chosen last, in this run and the next.
    Sample->SetSampleFont(FTextFont, FTextFontSize);
    connect(Sample, &TfmFontSample::SampleFontChosen, this, [this](const QString &Family, int Size) {
        FTextFont = Family;
        FTextFontSize = Size;
    });
    Sample->show();
}

void TfmZozezIruved::acAboutExecute()
{
    TfmAbout About(this);
    About.SetAboutText(AboutText(GetVersionText()));
    About.exec();
}

void TfmZozezIruved::acHelpExecute()
{
    // The built-in help page in the help window; an outside product page in the browser,
    // with a message when that cannot be opened.
    OpenLink(ProductPageAddress(), this);
}
