// The language command and the language question of the first start.
#include "window/GUIMain.h"

#include "base/Error.h"
#include "lang/GUILang.h"
#include "lang/GUISelectLanguage.h"
#include "window/GUIColorListController.h"
#include "window/GUIListDialogs.h"

#include <QString>

void TfmZozezIruved::acLanguageExecute()
{
    SelectLanguage();
}

void TfmZozezIruved::WMSelectLanguage()
{
    SelectLanguage();
}

void TfmZozezIruved::SelectLanguage()
{
    try {
        // The dialog re-translates the other open windows itself; the main window's texts
        // include the hotkey hint, which only the window can write.
        if (::SelectLanguage(Language(), this))
            TranslateCaptions();
    } catch (const THueloftError &Error) {
        FColorListController->Dialogs().ShowError(QString::fromUtf8(Error.what()));
    }
}
