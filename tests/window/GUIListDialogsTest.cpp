// The real list dialogs, answered through their own controls as a user answers them: the
// save dialog's extension per filter, the folder the file dialogs start in, and the
// comment dialog's size.
#include "window/GUIListDialogs.h"

#include "lang/GUILang.h"
#include "support/FakePlatform.h"
#include "support/WhenModal.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The order matters: the save test uses positions in this list both to step through the type box
// and to check FilterIndex, so 2 has to stay ACO.
const QStringList SaveFilters = {QStringLiteral("Colour List (*.txt)"), QStringLiteral("HTML (*.htm)"),
                                 QStringLiteral("ACO (*.aco)"), QStringLiteral("GPL (*.gpl)")};

class ListDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.Valid());
        Parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
    }

    // The language is shared by the whole process, and the comment dialog test ends in Finnish.
    // Resetting it here also covers a test that stopped early at a failed assertion.
    void TearDown() override { Language().SetLanguage("English"); }

    // Types Name into the file dialog's name box and presses Enter.
    static void TypeFileName(QFileDialog &Dialog, const QString &Name)
    {
        // The name belongs to Qt's own file dialog. A native dialog has no such child, so a null
        // here means that the test cannot drive what was opened.
        auto *NameBox = Dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(NameBox, nullptr) << "the desktop's own file dialog";
        NameBox->setFocus();
        // Typing then replaces whatever name the dialog suggested instead of adding to it.
        NameBox->selectAll();
        QTest::keyClicks(NameBox, Name);
        // The button rather than Enter, which the name's completion list may take.
        auto *Buttons = Dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_NE(Buttons, nullptr);
        // The accepting button differs between the two kinds of dialog: Save when saving, Open
        // when opening.
        QPushButton *Accept = Buttons->button(
            Dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        ASSERT_NE(Accept, nullptr);
        // The keystrokes above may have opened the completion list. It is put away so that no
        // popup is active when the button is clicked.
        if (NameBox->completer() && NameBox->completer()->popup())
            NameBox->completer()->popup()->hide();
        // The dialog reads its folder in the background before it takes an existing name.
        EXPECT_TRUE(QTest::qWaitFor([Accept] { return Accept->isEnabled(); }, 3000));
        QTest::mouseClick(Accept, Qt::LeftButton);
        // A dialog that is still open has refused the answer: fail rather than wait.
        QTimer::singleShot(5000, &Dialog, [&Dialog] {
            // The dialog is the timer's context object, so if it is destroyed within the five
            // seconds this never runs and the captured reference is not used afterwards. Rejecting
            // ends the modal loop, and the test goes on to fail instead of hanging.
            ADD_FAILURE() << "the dialog stayed open in " << Dialog.directory().absolutePath().toStdString();
            Dialog.reject();
        });
    }

    // Declared first so that the temporary home is in place before any widget or dialog object
    // exists, and outlives them all. Dialogs is built on Parent and therefore follows it.
    TestSupport::TTemporaryHome Home;
    QWidget Parent;
    TQtListDialogs Dialogs{Parent};
};

TEST(FilterExtension, IsTheFirstPatternsExtension)
{
    // Two patterns in one filter: the first one decides, giving htm and not html.
    EXPECT_EQ(FilterExtension(QStringLiteral("HTML (*.htm *.html)")), QStringLiteral("htm"));
    EXPECT_EQ(FilterExtension(QStringLiteral("Colour List (*.txt *.aco *.gpl)")), QStringLiteral("txt"));
    // The pattern has no dot and so no extension to offer; the result is empty.
    EXPECT_EQ(FilterExtension(QStringLiteral("All (*)")), QString());
}

TEST_F(ListDialogs, ANameWithoutExtensionTakesTheChosenFiltersOne)
{
    struct TCase
    {
        const char *Name;
        int Filter;
        const char *Typed;
        const char *Saved;
    };
    const TCase Cases[] = {
        {"Text", 0, "list1", "list1.txt"},
        {"HTML", 1, "list1", "list1.htm"},
        {"ACO", 2, "list1", "list1.aco"},
        {"GPL", 3, "list1", "list1.gpl"},
        {"OwnExtension", 2, "list1.dat", "list1.dat"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Set up before the dialog is opened, because ChooseSaveFile returns only once the dialog
        // has closed. The answer has to come from inside its modal loop.
        TestSupport::WhenModal<QFileDialog>([&Row](QFileDialog &Dialog) {
            auto *Types = Dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(Types, nullptr);
            Types->setFocus();
            // Keys instead of setCurrentIndex, since a combo box emits activated only for a user's
            // choice. Home goes to entry 0 and each Down moves one on, so a Filter of 2 ends on
            // ACO.
            QTest::keyClick(Types, Qt::Key_Home);
            for (int Step = 0; Step < Row.Filter; ++Step)
                QTest::keyClick(Types, Qt::Key_Down);
            TypeFileName(Dialog, QString::fromLatin1(Row.Typed));
        });
        // The default extension is txt in each case, so list1.htm in the HTML case shows that the
        // chosen filter wins over it. A typed extension wins over both: list1.dat stays as it is.
        const std::optional<TSaveFileChoice> Choice =
            Dialogs.ChooseSaveFile(SaveFilters, QStringLiteral("txt"));
        ASSERT_TRUE(Choice);
        EXPECT_EQ(Choice->FilterIndex, Row.Filter);
        EXPECT_EQ(QFileInfo(Choice->Path).fileName(), QString::fromLatin1(Row.Saved));
    }
}

TEST_F(ListDialogs, FileDialogsStartInTheFolderLastUsed)
{
    // The first time: the documents folder where there is one, else home.
    EXPECT_EQ(QDir(FirstFileFolder()), QDir(Home.Path()));
    ASSERT_TRUE(QDir(Home.Path()).mkpath(QStringLiteral("Documents/lists")));
    EXPECT_EQ(QDir(FirstFileFolder()), QDir(Home.Path() + QStringLiteral("/Documents")));
    // Created once Documents exists, and with no dialog shown yet, so its first one is expected to
    // start there.
    TQtListDialogs Fresh(Parent);

    const QString Lists = Home.Path() + QStringLiteral("/Documents/lists");
    // Open accepts only a file that exists, so an empty one is made here. The temporary QFile
    // closes it at the end of the statement.
    QFile(Lists + QStringLiteral("/a.txt")).open(QIODevice::WriteOnly);
    QString StartedIn;
    TestSupport::WhenModal<QFileDialog>([&StartedIn, Lists](QFileDialog &Dialog) {
        // Read before setDirectory below, which would replace the folder the dialog started in.
        StartedIn = Dialog.directory().absolutePath();
        // The user goes to another folder, then names the file.
        Dialog.setDirectory(Lists);
        TypeFileName(Dialog, QStringLiteral("saved"));
    });
    const std::optional<TSaveFileChoice> Saved = Fresh.ChooseSaveFile(SaveFilters, QStringLiteral("txt"));
    ASSERT_TRUE(Saved);
    EXPECT_EQ(Saved->Path, Lists + QStringLiteral("/saved.txt"));
    EXPECT_EQ(QDir(StartedIn), QDir(Home.Path() + QStringLiteral("/Documents")));

    // Open starts where Save ended, and a cancelled dialog changes nothing.
    TestSupport::WhenModal<QFileDialog>([&StartedIn](QFileDialog &Dialog) {
        StartedIn = Dialog.directory().absolutePath();
        TypeFileName(Dialog, QStringLiteral("a.txt"));
    });
    EXPECT_EQ(Fresh.ChooseOpenFile(QStringLiteral("Colour List (*.txt)")), Lists + QStringLiteral("/a.txt"));
    // Compared as QDir, so that a different spelling of the same folder, such as a trailing slash,
    // makes no difference.
    EXPECT_EQ(QDir(StartedIn), QDir(Lists));
    TestSupport::WhenModal<QFileDialog>([&StartedIn](QFileDialog &Dialog) {
        StartedIn = Dialog.directory().absolutePath();
        Dialog.reject();
    });
    // A rejected dialog gives an empty optional. It was still seen to start in the folder that
    // Open had used, so both kinds of dialog share one remembered folder.
    EXPECT_FALSE(Fresh.ChooseSaveFile(SaveFilters, QStringLiteral("txt")));
    EXPECT_EQ(QDir(StartedIn), QDir(Lists));
}

TEST_F(ListDialogs, TheCommentDialogShowsItsWholeTitleAndFieldInEveryLanguage)
{
    for (const char *Name : {"English", "German", "Russian", "Greek", "Finnish"}) {
        SCOPED_TRACE(Name);
        Language().SetLanguage(Name);
        // Looked up after SetLanguage, so that both the expected title and the widths derived from
        // it are those of the language under test.
        const QString Caption = QString::fromStdString(Translate("Comment Colour"));
        TestSupport::WhenModal<QDialog>([&Caption](QDialog &Dialog) {
            const QFontMetrics Metrics(Dialog.font());
            EXPECT_EQ(Dialog.windowTitle(), Caption);
            // Room for the title beside the window manager's buttons.
            EXPECT_GE(Dialog.width(), Metrics.horizontalAdvance(Caption) + 10 * Metrics.averageCharWidth());
            auto *Field = Dialog.findChild<QLineEdit *>();
            ASSERT_NE(Field, nullptr);
            EXPECT_TRUE(Field->isVisible());
            EXPECT_EQ(Field->text(), QStringLiteral("warm red"));
            // Measured in the dialog's own font, so the limit holds at any font size: the field
            // has to fit three times the text it starts with.
            EXPECT_GE(Field->width(), Metrics.horizontalAdvance(QStringLiteral("warm red")) * 3);
            // Nothing stands above the field.
            EXPECT_LT(Field->y(), Field->height());
            // Return accepts the dialog with the field untouched, so InputText has to hand back
            // the text it was given.
            QTest::keyClick(Field, Qt::Key_Return);
        });
        EXPECT_EQ(Dialogs.InputText(Caption, QStringLiteral("warm red")), QStringLiteral("warm red"));
    }
}

} // namespace
