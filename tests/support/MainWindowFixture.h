#pragma once

// A main window on fake platform services, in a temporary home, for tests of the colour
// list's commands and files.
#include "main/GUIMain.h"

#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "list/GUITypes.h"
#include "support/FakePlatform.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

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
        Window->Timer->stop();
    }

    void TearDown() override
    {
        Window.reset();
        Language().SetLanguage("");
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
    std::unique_ptr<TfmZozezIruved> Window;
};

} // namespace TestSupport
