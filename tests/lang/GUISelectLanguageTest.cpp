/*
 * Drives the language dialog without a user and checks what it leaves behind in the catalogue, in
 * the return value and in an open window. SelectLanguage comes back only when its dialog is
 * closed, so each test that calls it first queues an action through WhenTheDialogShows. That
 * action works on the dialog's own widgets and closes it, and the checks after the call see the
 * outcome. TListeningWindow is open meanwhile and counts the language events that reach it.
 */
#include "lang/GUISelectLanguage.h"

#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

// A window that counts the language changes it is told of, as the main window will.
class TListeningWindow : public QWidget
{
public:
    int LanguageChanges = 0;

protected:
    void changeEvent(QEvent *Event) override
    {
        if (Event->type() == QEvent::LanguageChange) {
            ++LanguageChanges;
        }
        // The event still goes to QWidget, since counting must not swallow any state change the
        // base class handles.
        QWidget::changeEvent(Event);
    }
};

// Runs Act on the language dialog once it is shown, from inside its own loop.
void WhenTheDialogShows(const std::function<void(TfmSelectLanguage &)> &Act)
{
    // A zero timer fires when an event loop next runs, which is the dialog's own loop. Act is
    // captured by copy because the callers pass lambdas, and the temporary std::function made from
    // one is gone before the timer fires.
    QTimer::singleShot(0, [Act] {
        for (QWidget *Window : QApplication::topLevelWidgets()) {
            // The cast gives null for windows of other classes, such as the listening window, and
            // the visibility test passes over a dialog that exists but is not on screen.
            if (auto *Dialog = qobject_cast<TfmSelectLanguage *>(Window); Dialog && Dialog->isVisible()) {
                Act(*Dialog);
                // Leaving at once matters: Act may delete windows, and the list being walked could
                // then hold dangling pointers.
                return;
            }
        }
        ADD_FAILURE() << "the language dialog is not shown";
    });
}

TEST(SelectLanguageTest, NamesAreSortedAsEnglishSortsThemIgnoringCase)
{
    // The locale is passed explicitly so that the expected order does not depend on the machine
    // running the test.
    const std::vector<std::string> Sorted =
        SortedLanguageNames(TLanguage().SectionNames(), QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<std::string> Expected = {"Afrikaans",
                                               "Arabic",
                                               "Bulgarian",
                                               "Catalan",
                                               "Chinese (Simplified)",
                                               "Chinese (Traditional)",
                                               "Croatian",
                                               "Czech",
                                               "Danish",
                                               "Dutch",
                                               "English",
                                               "Finnish",
                                               "French",
                                               "German",
                                               "Greek",
                                               "Hungarian",
                                               "Italian",
                                               "Japanese",
                                               "Korean",
                                               "Norwegian",
                                               "Polish",
                                               "Portuguese",
                                               "Romanian",
                                               "Russian",
                                               "Serbian (Cyrillic)",
                                               "Serbian (Latin)",
                                               "Slovak",
                                               "Slovenian",
                                               "Spanish",
                                               "Swedish",
                                               "Thai",
                                               "Turkish",
                                               "Ukrainian",
                                               "Uyghur"};
    EXPECT_EQ(Sorted, Expected);
    // The input starts with the name that must come last, so the order has to come from sorting.
    // Apart from case, Alpha is the beginning of alpha2, and the shorter name goes first.
    EXPECT_EQ(SortedLanguageNames({"beta", "Alpha", "alpha2"}, QLocale(QLocale::English)),
              (std::vector<std::string>{"Alpha", "alpha2", "beta"}));
}

TEST(SelectLanguageTest, TheDialogHasItsFixedLayout)
{
    TfmSelectLanguage Dialog;
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Language"));
    EXPECT_FALSE(Dialog.cmbLanguage->isEditable());
    EXPECT_EQ(Dialog.cmbLanguage->maxVisibleItems(), 20);
    EXPECT_EQ(Dialog.btnOK->text(), QStringLiteral("OK"));
    // Sizes are measured against 120 dots per inch: at 120 the button must be at least 100 pixels
    // wide, at 96 the scale is 0.8 and 80 pixels are enough.
    const double Scale = Dialog.logicalDpiX() / 120.0;
    EXPECT_GE(Dialog.btnOK->minimumWidth(), static_cast<int>(100 * Scale));
    // Equal minimum and maximum sizes leave the user nothing to resize.
    EXPECT_EQ(Dialog.minimumSize(), Dialog.maximumSize()) << "a fixed dialog border";
}

TEST(SelectLanguageTest, OkAppliesTheChosenLanguageAndRetranslatesOpenWindows)
{
    TLanguage Catalogue;
    Catalogue.SetLanguage("german"); // the list finds it whatever its letter case
    TListeningWindow Window;
    Window.show();
    // Both variables are filled through references while the dialog is open, because its widgets
    // can no longer be relied on once SelectLanguage has returned.
    int Count = 0;
    QString Preselected;

    WhenTheDialogShows([&](TfmSelectLanguage &Dialog) {
        Count = Dialog.cmbLanguage->count();
        Preselected = Dialog.cmbLanguage->currentText();
        Dialog.cmbLanguage->setCurrentIndex(Dialog.cmbLanguage->findText(QStringLiteral("Italian")));
        Dialog.btnOK->click();
    });
    EXPECT_TRUE(SelectLanguage(Catalogue, &Window));

    // One entry for each of the 34 names in the sorting test above.
    EXPECT_EQ(Count, 34);
    EXPECT_EQ(Preselected, QStringLiteral("German"));
    EXPECT_EQ(Catalogue.CurrentLanguage(), "Italian");
    EXPECT_EQ(Catalogue.Translate("Triad"), "Triade");
    // At least one event is required rather than an exact number, so the test does not depend on
    // how many translators are swapped.
    EXPECT_GE(Window.LanguageChanges, 1);
}

TEST(SelectLanguageTest, OkWithoutAChangeKeepsTheLanguageAndStillRetranslates)
{
    TLanguage Catalogue;
    Catalogue.SetLanguage("Thai");
    TListeningWindow Window;
    Window.show();

    WhenTheDialogShows([](TfmSelectLanguage &Dialog) { Dialog.btnOK->click(); });
    // The result tells that OK was pressed, not that the language became a different one.
    EXPECT_TRUE(SelectLanguage(Catalogue, &Window));

    EXPECT_EQ(Catalogue.CurrentLanguage(), "Thai");
    EXPECT_GE(Window.LanguageChanges, 1);
}

TEST(SelectLanguageTest, ClosingWithoutOkChangesNothing)
{
    TLanguage Catalogue;
    Catalogue.SetLanguage("French");
    TListeningWindow Window;
    Window.show();

    WhenTheDialogShows([](TfmSelectLanguage &Dialog) {
        // The selection is moved before rejecting, so the test shows that a choice made in the
        // list is dropped without OK. In English order the first entry is Afrikaans, not French.
        Dialog.cmbLanguage->setCurrentIndex(0);
        Dialog.reject();
    });
    EXPECT_FALSE(SelectLanguage(Catalogue, &Window));

    EXPECT_EQ(Catalogue.CurrentLanguage(), "French");
    EXPECT_EQ(Window.LanguageChanges, 0);
}

TEST(SelectLanguageTest, AnOwnerClosingUnderTheDialogChangesNothing)
{
    TLanguage Catalogue;
    Catalogue.SetLanguage("French");
    // Allocated on the heap because the queued action deletes it while SelectLanguage is still
    // running.
    auto *Owner = new QWidget;
    Owner->show();

    // An orderly end rejects the dialog and frees the window that owned it.
    WhenTheDialogShows([Owner](TfmSelectLanguage &Dialog) {
        // Dialog must not be touched after the delete: a dialog that is a child of Owner is
        // destroyed with it.
        Dialog.cmbLanguage->setCurrentIndex(0);
        Dialog.reject();
        delete Owner;
    });
    // Owner dangles from here on, so only the return value and the catalogue are looked at.
    EXPECT_FALSE(SelectLanguage(Catalogue, Owner));
    EXPECT_EQ(Catalogue.CurrentLanguage(), "French");
}

} // namespace
