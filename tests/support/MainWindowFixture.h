#pragma once

// A main window on fake platform services, in a temporary home, with its list dialogs
// answered by the test: the fixture every test of the main window starts from.
#include "window/GUIMain.h"

#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "list/CommentStore.h"
#include "support/FakePlatform.h"
#include "window/GUIColorListController.h"
#include "window/GUIListDialogs.h"
#include "window/GUIPickLoop.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

/// The child of Parent named Name (its component name); a test failure and null when
/// there is none of that type.
template <class T>
T *Child(const QObject &Parent, const char *Name)
{
    T *Found = Parent.findChild<T *>(QString::fromLatin1(Name));
    if (!Found)
        ADD_FAILURE() << "no component " << Name;
    return Found;
}

/// The list dialogs with the test's answers. A dialog without an answer fails the test
/// and is cancelled: no dialog may open by surprise.
class TScriptedListDialogs final : public TListDialogs
{
public:
    std::function<std::optional<TColor>(TColor Initial)> OnChooseColor;
    std::function<std::optional<QString>(const QString &Caption, const QString &Text)> OnInputText;
    std::function<std::optional<QString>(const QString &Filter)> OnChooseOpenFile;
    std::function<std::optional<TSaveFileChoice>(const QStringList &Filters, const QString &DefaultSuffix)>
        OnChooseSaveFile;
    std::function<void(const QString &Text)> OnShowError;

    std::optional<TColor> ChooseColor(TColor Initial) override
    {
        if (!OnChooseColor)
            return Unexpected<TColor>("colour dialog");
        return OnChooseColor(Initial);
    }
    std::optional<QString> InputText(const QString &Caption, const QString &Text) override
    {
        if (!OnInputText)
            return Unexpected<QString>("text dialog");
        return OnInputText(Caption, Text);
    }
    std::optional<QString> ChooseOpenFile(const QString &Filter) override
    {
        if (!OnChooseOpenFile)
            return Unexpected<QString>("open dialog");
        return OnChooseOpenFile(Filter);
    }
    std::optional<TSaveFileChoice> ChooseSaveFile(const QStringList &Filters,
                                                  const QString &DefaultSuffix) override
    {
        if (!OnChooseSaveFile)
            return Unexpected<TSaveFileChoice>("save dialog");
        return OnChooseSaveFile(Filters, DefaultSuffix);
    }
    void ShowError(const QString &Text) override
    {
        if (!OnShowError) {
            ADD_FAILURE() << "unexpected error box: " << Text.toStdString();
            return;
        }
        OnShowError(Text);
    }

private:
    template <class T>
    static std::optional<T> Unexpected(const char *Dialog)
    {
        ADD_FAILURE() << "unexpected " << Dialog;
        return std::nullopt;
    }
};

/// Builds the window with its pick loop stopped, so that only the test changes the list;
/// puts the language back to English when the test ends.
class TMainWindowTest : public testing::Test
{
protected:
    // Colours as the window keeps them: blue in the high byte, red in the low one.
    static constexpr TColor Red = 0x0000FF;
    static constexpr TColor Green = 0x00FF00;
    static constexpr TColor Blue = 0xFF0000;
    static constexpr TColor Orange = 0x0080FF; // red 255, green 128, blue 0
    static constexpr TColor Black = 0x000000;

    void SetUp() override
    {
        ASSERT_TRUE(Home.Valid());
        Window = std::make_unique<TfmZozezIruved>(Platform);
        Find<QTimer>("Timer")->stop();
        Window->ColorListController().SetDialogs(Dialogs);
    }

    void TearDown() override
    {
        Window.reset();
        Language().SetLanguage("");
    }

    /// The window's component named Name.
    template <class T>
    T *Find(const char *Name) const
    {
        return Child<T>(*Window, Name);
    }

    // Fills the list top first and gives the colours their comments.
    void SetEntries(const std::vector<TColor> &Colors,
                    const std::vector<std::pair<TColor, std::string>> &Comments = {})
    {
        TComments Store;
        for (const auto &[Color, Text] : Comments)
            Store.SetComment(Color, Text, false);
        Window->ColorList().ReplaceAll(Colors, Store);
    }

    std::vector<TColor> Entries() { return Window->ColorList().Colors(); }
    std::string Comment(TColor Color) { return Window->Comments().GetComment(Color); }

    TTemporaryHome Home;
    TFakePlatform Platform;
    TScriptedListDialogs Dialogs;
    std::unique_ptr<TfmZozezIruved> Window;
};

} // namespace TestSupport
