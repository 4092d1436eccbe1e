// The mixer's sliders, radio group and labels in the main window, and the wheel commands.
#include "support/MainWindowFixture.h"

#include "color/GUIWheels.h"
#include "window/GUIMainLowerPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <array>
#include <string>
#include <vector>

namespace {

using TestSupport::Child;

// Packs the channels with red in the lowest byte and blue in the third: RGB(255, 128, 0) gives
// 0x0080FF. Each channel must lie within 0 to 255, or it would spill into its neighbour.
constexpr TColor RGB(int R, int G, int B)
{
    return static_cast<TColor>(R | G << 8 | B << 16);
}

// Reads the three sliders and their labels as arrays, so that a test can compare a whole state at
// once. The same widgets serve every mode: index 0 is red in mode 0 but the hue in modes 1 and 2,
// whatever the widget's name says.
class Mixer : public TestSupport::TMainWindowTest
{
protected:
    std::array<QScrollBar *, 3> Sliders() const
    {
        return {Find<QScrollBar>("sbRValue"), Find<QScrollBar>("sbGValue"), Find<QScrollBar>("sbBValue")};
    }
    std::array<int, 3> Positions() const
    {
        const auto S = Sliders();
        return {S[0]->value(), S[1]->value(), S[2]->value()};
    }
    // The ranges show which mode the sliders are really in: 255 three times for RGB, and 360, 100,
    // 100 for HSV.
    std::array<int, 3> Maxima() const
    {
        const auto S = Sliders();
        return {S[0]->maximum(), S[1]->maximum(), S[2]->maximum()};
    }
    std::array<std::string, 3> Labels() const
    {
        return {Find<QLabel>("lbRValue")->text().toStdString(),
                Find<QLabel>("lbGValue")->text().toStdString(),
                Find<QLabel>("lbBValue")->text().toStdString()};
    }
    // The colour the pick loop holds now. Moving a slider changes it without changing the text in
    // the value box, so the two may differ.
    TColor Current() const { return Window->PickLoop().CurrentColor(); }
    // The ids of the buttons are the mode numbers that SetMixingMode takes.
    QButtonGroup *Modes() const { return Find<QButtonGroup>("rgMixingModeButtons"); }

    void ShowAndActivate()
    {
        // The mixer stands in the lower panel, which starts collapsed.
        Find<QPushButton>("bbExpand")->click();
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
};

TEST_F(Mixer, StartingInRGBLeavesTheCurrentColourWhite)
{
    EXPECT_EQ(Window->MixingMode(), 0);
    EXPECT_EQ(Current(), 0xFFFFFFu);
    EXPECT_EQ(Positions(), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Labels(), (std::array<std::string, 3>{"R: 255", "G: 255", "B: 255"}));
    // The Delphi notation writes the value itself: white, no longer the "no colour" value.
    Find<QComboBox>("cmbDisplayType")->setCurrentIndex(12);
    EXPECT_EQ(Window->PickLoop().CurrentColorText(), "$FFFFFF");
    // The gradient is untouched by the mixer: white to black.
    EXPECT_EQ(Window->PickLoop().GradientColor1(), 0xFFFFFFu);
    EXPECT_EQ(Window->PickLoop().GradientColor2(), 0u);
}

// Each row switches the mode, moves all three sliders and compares the mixed colour. The box, the
// list and the gradient must keep what they held before the first row.
TEST_F(Mixer, SliderPositionsMakeTheColourAndTheLabelsButNeverTouchTheBoxOrTheList)
{
    struct TCase
    {
        const char *Name;
        int Mode;
        std::array<int, 3> Positions;
        TColor Color;
        std::array<std::string, 3> Labels;
    };
    // HSVDarkBlue by hand: a value of 12 % is 30.6, so blue is 31. A saturation of 67 % leaves 33
    // % of that for red, 10. Hue 210 stands halfway between cyan and blue, so green is 30.6 *
    // 0.665, which rounds to 20.
    const TCase Cases[] = {
        {"RGBOrange", 0, {255, 128, 0}, 0x0080FF, {"R: 255", "G: 128", "B: 0"}},
        {"HSVWhite", 1, {0, 0, 100}, 0xFFFFFF, {"H: 0", "S: 0", "V: 100"}},
        {"HSVDarkBlue", 1, {210, 67, 12}, RGB(10, 20, 31), {"H: 210", "S: 67", "V: 12"}},
        {"HSLGreen", 2, {120, 100, 50}, RGB(0, 255, 0), {"H: 120", "S: 100", "L: 50"}},
    };
    SetEntries({Orange});
    // With false the colour becomes current without being added to the list, so Orange stays the
    // only entry.
    Window->PickLoop().SetCurrentColor(RGB(1, 2, 3), false);
    const QString Box = Find<QLineEdit>("edCurrentColor")->text();
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // The mode comes first, because switching changes the ranges and moves the sliders to the
        // current colour, which would undo positions set earlier.
        Window->SetMixingMode(Row.Mode);
        // Every setValue that changes a slider mixes at once, so the colour passes through
        // intermediate values and equals Row.Color only after the third.
        for (int Slider = 0; Slider < 3; ++Slider)
            Sliders()[static_cast<std::size_t>(Slider)]->setValue(
                Row.Positions[static_cast<std::size_t>(Slider)]);
        EXPECT_EQ(Positions(), Row.Positions);
        EXPECT_EQ(Labels(), Row.Labels);
        EXPECT_EQ(Current(), Row.Color);
        EXPECT_EQ(Find<QLineEdit>("edCurrentColor")->text(), Box);
        EXPECT_EQ(Entries(), std::vector<TColor>{Orange});
        EXPECT_EQ(Window->PickLoop().GradientColor1(), RGB(1, 2, 3));
    }
}

TEST_F(Mixer, SwitchingFromHSVToRGBWithTheHueAt300RestoresTheColourExactly)
{
    Window->SetMixingMode(1);
    const TColor Magenta = RGB(200, 40, 200); // hue 300
    Window->PickLoop().SetCurrentColor(Magenta, false);
    ASSERT_EQ(Positions()[0], 300);
    // HSV positions are whole numbers, so the colour has already changed slightly: saturation 80
    // and value 78 turn RGB(200, 40, 200) into RGB(199, 40, 199). The switch to RGB has to keep
    // this colour, not Magenta.
    const TColor Rebuilt = Current();
    // What every run of the change handler saw, in order.
    struct TSeen
    {
        std::array<int, 3> Positions;
        std::string FirstLabel;
        TColor Color;
    };
    std::vector<TSeen> Seen;
    // Qt calls slots in the order they were connected. The window's own handler was connected
    // earlier, so each snapshot shows the label and the colour after that handler has dealt with
    // the change.
    for (QScrollBar *Slider : Sliders())
        QObject::connect(Slider, &QScrollBar::valueChanged, Window.get(), [&] {
            Seen.push_back({Positions(), Labels()[0], Current()});
        });

    Window->SetMixingMode(0);
    // The new maximum 255 pulls the hue down first, and the handler already mixes in RGB.
    ASSERT_FALSE(Seen.empty());
    // At the first change only the hue slider has moved, so the other two still hold the
    // saturation and the value.
    const std::array<int, 3> HSV = {300, Seen[0].Positions[1], Seen[0].Positions[2]};
    EXPECT_EQ(Seen[0].Positions[0], 255);
    EXPECT_EQ(Seen[0].FirstLabel, "R: 255");
    // The intermediate colour takes the old saturation and value as green and blue, here RGB(255,
    // 80, 78). It shows that the mode changes before the ranges do.
    EXPECT_EQ(Seen[0].Color, RGB(255, HSV[1], HSV[2]));
    EXPECT_EQ(Maxima(), (std::array<int, 3>{255, 255, 255}));
    // The intermediate colours must not survive: the switch ends on the colour that was current
    // before the ranges were touched.
    EXPECT_EQ(Current(), Rebuilt);
    const TRGB Channels = SplitColor(Rebuilt);
    EXPECT_EQ(Positions(), (std::array<int, 3>{Channels.R, Channels.G, Channels.B}));
    EXPECT_EQ(Labels()[1], "G: " + std::to_string(Channels.G));
}

TEST_F(Mixer, FollowingAColourInHSVRebuildsItFromTheRoundedSlidersOnly)
{
    Window->SetMixingMode(1);
    const TColor Picked = RGB(0, 129, 246);
    Window->PickLoop().SetCurrentColor(Picked, true);
    // The hue of 208.5 becomes 209 and the value of 96.5 % becomes 96. Mixed back, 96 % of 255 is
    // 244.8, so blue is 245, and green comes to 126 instead of 129.
    EXPECT_EQ(Current(), RGB(0, 126, 245));
    EXPECT_EQ(Maxima(), (std::array<int, 3>{360, 100, 100}));
    EXPECT_EQ(Labels(), (std::array<std::string, 3>{"H: 209", "S: 100", "V: 96"}));
    // The box, the list and the gradient keep the colour as it was set.
    EXPECT_EQ(Find<QLineEdit>("edCurrentColor")->text(), "0081F6");
    // The true passed above is what adds the colour to the list, and it is the picked colour that
    // goes in, not the rebuilt one.
    EXPECT_EQ(Entries(), std::vector<TColor>{Picked});
    EXPECT_EQ(Window->PickLoop().GradientColor1(), Picked);

    // Set again, no slider moves: nothing runs and the colour stays exact.
    Window->PickLoop().SetCurrentColor(Picked, false);
    EXPECT_EQ(Current(), Picked);
}

// In RGB a slider position is the channel itself, so nothing is rounded on the way to the sliders
// and back.
TEST_F(Mixer, FollowingAColourInRGBKeepsItExact)
{
    Window->PickLoop().SetCurrentColor(RGB(10, 20, 30), true);
    EXPECT_EQ(Positions(), (std::array<int, 3>{10, 20, 30}));
    EXPECT_EQ(Labels(), (std::array<std::string, 3>{"R: 10", "G: 20", "B: 30"}));
    EXPECT_EQ(Current(), RGB(10, 20, 30));
}

TEST_F(Mixer, WithoutAModeTheSlidersMixNothing)
{
    Window->PickLoop().SetCurrentColor(RGB(10, 20, 30), false);
    // The mode -1 stands for no choice and leaves every radio button unchecked.
    Window->SetMixingMode(-1);
    EXPECT_EQ(Window->MixingMode(), -1);
    EXPECT_EQ(Modes()->checkedButton(), nullptr);
    Sliders()[0]->setValue(200);
    EXPECT_EQ(Current(), RGB(10, 20, 30));
    // The slider has moved to 200, but without a mode its label is not rewritten either.
    EXPECT_EQ(Labels()[0], "R: 10");
    // A new colour leaves the sliders where they are.
    Window->PickLoop().SetCurrentColor(RGB(40, 50, 60), false);
    // 200 is from the direct move above, while 20 and 30 are left from the first colour. None of
    // them comes from RGB(40, 50, 60).
    EXPECT_EQ(Positions(), (std::array<int, 3>{200, 20, 30}));
    // Choosing a mode again follows the current colour.
    Window->SetMixingMode(2);
    EXPECT_EQ(Modes()->checkedId(), 2);
    // The lightness is the mean of the largest and the smallest channel: (60 + 40) / 2 is 50, and
    // 50 of 255 is 19.6 %, shown as 20.
    EXPECT_EQ(Labels()[2], "L: 20");
}

TEST_F(Mixer, ClickingAModeSwitchesTheSliders)
{
    ShowAndActivate();
    Window->PickLoop().SetCurrentColor(RGB(255, 0, 0), false);
    auto *HSV = qobject_cast<QRadioButton *>(Modes()->button(1));
    ASSERT_NE(HSV, nullptr);
    // A radio button reacts on its indicator and caption, which begin at the left edge. The centre
    // of a wide button could miss both.
    QTest::mouseClick(HSV, Qt::LeftButton, {}, QPoint(5, HSV->height() / 2));
    EXPECT_EQ(Window->MixingMode(), 1);
    EXPECT_EQ(Maxima(), (std::array<int, 3>{360, 100, 100}));
    EXPECT_EQ(Labels(), (std::array<std::string, 3>{"H: 0", "S: 100", "V: 100"}));
    // Pure red survives the switch unchanged, because hue 0 with saturation and value at 100 is
    // exact in whole numbers.
    EXPECT_EQ(Current(), RGB(255, 0, 0));
}

TEST_F(Mixer, KeysMoveTheFocusedSliderAndCtrlArrowsMoveThePointerInstead)
{
    struct TCase
    {
        const char *Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        // The expected step of the slider, 0 where the key has to go to the pointer instead.
        int Change;
        bool MovesPointer;
    };
    const TCase Cases[] = {
        {"RightRaises", Qt::Key_Right, Qt::NoModifier, 1, false},
        {"UpRaises", Qt::Key_Up, Qt::NoModifier, 1, false},
        {"LeftLowers", Qt::Key_Left, Qt::NoModifier, -1, false},
        {"DownLowers", Qt::Key_Down, Qt::NoModifier, -1, false},
        {"PageUpRaisesByAPage", Qt::Key_PageUp, Qt::NoModifier, 16, false},
        {"PageDownLowersByAPage", Qt::Key_PageDown, Qt::NoModifier, -16, false},
        {"CtrlRightIsThePointers", Qt::Key_Right, Qt::ControlModifier, 0, true},
        {"CtrlUpIsThePointers", Qt::Key_Up, Qt::ControlModifier, 0, true},
    };
    ShowAndActivate();
    Window->PickLoop().SetCurrentColor(RGB(100, 100, 100), false);
    QScrollBar *Green = Sliders()[1];
    Green->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Green->hasFocus(); }));
    QAction *Zoom3x = Find<QAction>("acZoom3x");
    // Checked as a witness: if a Page key reached the magnifier, the zoom would change and this
    // action would lose its check mark.
    Zoom3x->setChecked(true);
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Every row starts again from 100 with the pointer at 50, 50 and no recorded moves, so the
        // rows do not depend on their order.
        Window->PickLoop().SetCurrentColor(RGB(100, 100, 100), false);
        Platform.Record.Pointer = OS::TScreenPoint{50, 50};
        Platform.Record.PointerMoves.clear();
        QTest::keyClick(Green, Row.Key, Row.Modifiers);
        EXPECT_EQ(Green->value(), 100 + Row.Change);
        EXPECT_EQ(Current(), RGB(100, 100 + Row.Change, 100));
        EXPECT_EQ(Labels()[1], "G: " + std::to_string(100 + Row.Change));
        EXPECT_EQ(Platform.Record.PointerMoves.size(), Row.MovesPointer ? 1u : 0u);
        // The Page keys page the slider here, not the magnifier.
        EXPECT_TRUE(Zoom3x->isChecked());
    }
    // In HSV the page of the hue is 15 degrees and of the percentages 10.
    Window->SetMixingMode(1);
    // The last row leaves a neutral grey, which has no hue of its own, so the check below measures
    // the step from wherever the slider stands.
    const int Hue = Sliders()[0]->value();
    Sliders()[0]->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Sliders()[0]->hasFocus(); }));
    QTest::keyClick(Sliders()[0], Qt::Key_PageUp);
    EXPECT_EQ(Sliders()[0]->value(), Hue + 15);
    EXPECT_EQ(Sliders()[2]->pageStep(), 10);
}

TEST_F(Mixer, AClickInTheTroughMovesTheSliderByAPage)
{
    ShowAndActivate();
    Window->PickLoop().SetCurrentColor(RGB(100, 100, 100), false);
    QScrollBar *Red = Sliders()[0];
    // Some styles move the handle straight to the clicked point. No page step can be observed
    // there, so the test is skipped.
    if (Red->style()->styleHint(QStyle::SH_ScrollBar_LeftClickAbsolutePosition, nullptr, Red))
        GTEST_SKIP() << "this style jumps to the clicked position instead of paging";
    // The scroll bar's own initStyleOption is protected, so the option is filled from its public
    // properties. The style needs the range, the position and the page step to work out where the
    // handle and the trough lie.
    QStyleOptionSlider Option;
    Option.initFrom(Red);
    Option.orientation = Qt::Horizontal;
    Option.minimum = Red->minimum();
    Option.maximum = Red->maximum();
    Option.sliderPosition = Red->sliderPosition();
    Option.sliderValue = Red->value();
    Option.pageStep = Red->pageStep();
    Option.singleStep = Red->singleStep();
    const QRect Handle =
        Red->style()->subControlRect(QStyle::CC_ScrollBar, &Option, QStyle::SC_ScrollBarSlider, Red);
    const QRect Add =
        Red->style()->subControlRect(QStyle::CC_ScrollBar, &Option, QStyle::SC_ScrollBarAddPage, Red);
    ASSERT_FALSE(Add.isEmpty());
    // The click must land to the right of the handle. On the handle, or to its left, it would not
    // raise the value.
    ASSERT_GT(Add.left(), Handle.right());
    QTest::mouseClick(Red, Qt::LeftButton, {}, Add.center());
    // One page in RGB is 16, so 100 becomes 116.
    EXPECT_EQ(Red->value(), 116);
    EXPECT_EQ(Current(), RGB(116, 100, 100));
}

// ---- The wheel commands

TEST_F(Mixer, UsingTheMixedColourMakesItCurrentAsACaptureDoes)
{
    // By the button beside the swatch, and by Enter on a slider.
    for (const bool ByButton : {true, false}) {
        SCOPED_TRACE(ByButton ? "button" : "Enter");
        // The list and the colours are set anew for each way of confirming, so the second pass
        // does not see the results of the first.
        SetEntries({Orange});
        Find<QAction>("acAutoCopy")->setChecked(true);
        Window->PickLoop().SetCurrentColor(RGB(1, 2, 3), false);
        ShowAndActivate();
        Sliders()[0]->setValue(200);
        ASSERT_EQ(Current(), RGB(200, 2, 3));
        // Moving the slider mixed a new current colour, but the box still shows the one set
        // before. Only the confirmation below writes it there.
        EXPECT_EQ(Find<QLineEdit>("edCurrentColor")->text(), QStringLiteral("010203"));
        if (ByButton) {
            QTest::mouseClick(Find<QPushButton>("bbUseMixedColor"), Qt::LeftButton);
        } else {
            Sliders()[1]->setFocus();
            QTest::keyClick(Sliders()[1], Qt::Key_Return);
        }
        // The red of 200 is C8 in hexadecimal.
        EXPECT_EQ(Find<QLineEdit>("edCurrentColor")->text(), QStringLiteral("C80203"));
        EXPECT_EQ(Entries(), (std::vector<TColor>{RGB(200, 2, 3), Orange}));
        EXPECT_EQ(Window->PickLoop().GradientColor1(), RGB(200, 2, 3));
        // The gradient moves on by one: the mixed colour becomes its first, and the colour that
        // was first before becomes its second.
        EXPECT_EQ(Window->PickLoop().GradientColor2(), RGB(1, 2, 3));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("C80203"));
        // The button toggles the lower panel. This closes it again, so that ShowAndActivate opens
        // it in the next pass instead of closing it.
        Find<QPushButton>("bbExpand")->click();
    }
}

TEST_F(Mixer, InARightToLeftLanguageTheSlidersStillGrowToTheRight)
{
    // The direction belongs to the whole application and would carry over into later tests, so it
    // is put back at the end. The check in between is an EXPECT, which lets the test reach that
    // line even when it fails.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    for (QScrollBar *Slider : Sliders())
        EXPECT_FALSE(Slider->isRightToLeft()) << "beside their labels on the left, as Right raises them";
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(Mixer, TheUseButtonStandsBesideTheSwatchWithItsWholeCaptionInEveryLanguage)
{
    ShowAndActivate();
    auto *Button = Find<QPushButton>("bbUseMixedColor");
    for (const std::string &Name : Language().SectionNames()) {
        SCOPED_TRACE(Name);
        Language().SetLanguage(Name);
        Window->TranslateCaptions();
        // A new caption only posts a request for a new layout. Delivering it here makes the
        // geometry read below belong to this language and not to the one before.
        QCoreApplication::sendPostedEvents();
        const QRect Place = Button->geometry();
        // A button narrower than its size hint would cut off its caption.
        EXPECT_GE(Place.width(), Button->sizeHint().width());
        EXPECT_GT(Place.left(), Find<QWidget>("pbPickedColor")->geometry().right());
        EXPECT_GT(Place.top(), Find<QWidget>("rgMixingMode")->geometry().bottom());
        EXPECT_LT(Place.bottom(), Find<QWidget>("sbRValue")->y());
        EXPECT_LE(Place.right(), Find<QWidget>("sbRValue")->geometry().right());
        for (QAbstractButton *Mode : Modes()->buttons())
            EXPECT_GE(Mode->width(), Mode->sizeHint().width()) << "every mode whole";
    }
}

// The wheel windows are found as children of the main window, which is also why they are destroyed
// together with it.
class Wheels : public TestSupport::TMainWindowTest
{
protected:
    QList<TfmWheels *> Open() const { return Window->findChildren<TfmWheels *>(); }

    // The counts form an exclusive group, so checking one unchecks the other.
    void CheckCount(const char *Action) { Find<QAction>(Action)->setChecked(true); }
};

TEST_F(Wheels, AColourlessCurrentColourIsRefusedWithTheMessage)
{
    // White at start, before any colour is picked.
    QString Message;
    // The message box is modal and holds up trigger() until it is closed, so the answer must be
    // scheduled beforehand. The timer fires inside the box's own event loop, reads the text and
    // accepts. If no box appears, Message stays empty and the check below fails.
    QTimer::singleShot(0, [&Message] {
        if (auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            Message = Box->text();
            Box->accept();
        }
    });
    Find<QAction>("acRGBWheel")->trigger();
    EXPECT_TRUE(Message.startsWith("Colour wheel cannot be created for black, white and neutral greys"))
        << Message.toStdString();
    EXPECT_TRUE(Open().empty());
}

// Opens three wheels with different settings, then closes one alone and the other two by
// destroying the main window.
TEST_F(Wheels, EachCommandOpensAWindowOfItsOwnThatIsFreedWhenClosed)
{
    Window->PickLoop().SetCurrentColor(RGB(254, 0, 0), false);
    CheckCount("acNumberOfColors6");
    Find<QAction>("acRGBWheel")->trigger();
    CheckCount("acNumberOfColors54");
    Find<QAction>("acRYBWheel")->trigger();
    // No count checked (a setting outside the four): the default count, nothing checked.
    auto *Counts = Find<QActionGroup>("NumberOfColorsGroup");
    // An exclusive group does not let its checked action be unchecked, so the rule is lifted for a
    // moment and then restored.
    Counts->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    Counts->checkedAction()->setChecked(false);
    Counts->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // 0 reports that no count is checked. The wheel opened next falls back to 18 colours, and the
    // group stays unchecked.
    EXPECT_EQ(Window->GetNumberOfColors(), 0);
    Find<QAction>("acRGBWheel")->trigger();
    for (const QAction *Count : Counts->actions())
        EXPECT_FALSE(Count->isChecked()) << Count->objectName().toStdString();

    // A QPointer turns null when its object is destroyed, so the checks below can tell a freed
    // window from a hidden one without touching freed memory.
    std::vector<QPointer<TfmWheels>> Wheels;
    for (TfmWheels *Wheel : Open())
        Wheels.emplace_back(Wheel);
    // The indexes below stand for the order of opening: RGB with 6, RYB with 54, RGB with the
    // default. The test stops here if a window is missing.
    ASSERT_EQ(Wheels.size(), 3u);
    EXPECT_EQ(Wheels[0]->NumberOfColors(), 6);
    EXPECT_EQ(Wheels[0]->WheelType(), TWheelType::RGB);
    EXPECT_EQ(Wheels[1]->NumberOfColors(), 54);
    EXPECT_EQ(Wheels[1]->WheelType(), TWheelType::RYB);
    EXPECT_EQ(Wheels[2]->NumberOfColors(), 18);
    for (const QPointer<TfmWheels> &Wheel : Wheels) {
        EXPECT_TRUE(Wheel->isVisible());
        EXPECT_EQ(Wheel->BaseColor().R, 254);
    }

    Wheels[0]->close();
    // Closing frees the window only once the event loop runs again, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Wheels[0].isNull(); }));
    EXPECT_FALSE(Wheels[1].isNull());
    // The rest go with the main window.
    Window.reset();
    // Destroying the main window deletes its children at once, so no wait is needed here.
    EXPECT_TRUE(Wheels[1].isNull());
    EXPECT_TRUE(Wheels[2].isNull());
}

} // namespace
