// The text sample window's contrast tools driven by real pointer clicks through the X
// server, in English and German, at the DPI that QT_FONT_DPI gives (the suite runs it at
// 96 and 120).
#include "dialogs/GUIFontSample.h"

#include "base/UserLocale.h"
#include "color/GUIQColor.h"
#include "color/VisionSimulation.h"
#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <string>

namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor Grey = 0x777777;

std::string HtmlText(TColor Color, bool Css)
{
    return FormatColor(Color, TDisplayType::HTML, Css);
}

bool WaitFor(const std::function<bool()> &Done)
{
    QElapsedTimer Timer;
    Timer.start();
    while (!Done()) {
        if (Timer.elapsed() > 10000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
    return true;
}

// A left click by the X server at the middle of Widget (or at Point inside it).
void ClickThroughTheServer(QWidget &Widget, std::optional<QPoint> Point = std::nullopt)
{
    const QPoint Global = Widget.mapToGlobal(Point.value_or(Widget.rect().center()));
    // Logical to device pixels: QT_FONT_DPI keeps the device pixel ratio at 1.
    const std::string Command = "xdotool mousemove --sync " + std::to_string(Global.x()) + " " +
                                std::to_string(Global.y()) + " click 1";
    ASSERT_EQ(std::system(Command.c_str()), 0) << Command;
}

// Every line of the contrast block lies inside the window, on a row of its own, and shows
// its whole text.
void ExpectTheLinesFit(const TfmFontSample &Window)
{
    const QRect Inside = Window.rect();
    const QLabel *const Lines[] = {Window.lbContrast, Window.lbNonText, Window.lbAPCA, Window.lbSuggestion,
                                   Window.lbSimulatedContrast};
    int Bottom = Window.lbBody->geometry().bottom();
    for (const QLabel *Line : Lines) {
        SCOPED_TRACE(Line->text().toStdString());
        EXPECT_TRUE(Inside.contains(Line->geometry()));
        EXPECT_GT(Line->geometry().top(), Bottom);
        Bottom = Line->geometry().bottom();
        EXPECT_LE(Line->sizeHint().width(), Line->width());
    }
    EXPECT_TRUE(Inside.contains(Window.pbAddSuggestion->geometry()));
    EXPECT_TRUE(Inside.contains(Window.cmbSimulate->geometry()));
    EXPECT_FALSE(Window.pbAddSuggestion->geometry().intersects(Window.lbSimulate->geometry()));
    EXPECT_LE(Window.pbAddSuggestion->sizeHint().width(), Window.pbAddSuggestion->width());
    EXPECT_LE(Window.lbSimulate->sizeHint().width(), Window.lbSimulate->width());
    EXPECT_LE(Window.cmbSimulate->sizeHint().width(), Window.cmbSimulate->width());
    EXPECT_GT(Window.pbAddSuggestion->geometry().top(), Window.lbSuggestion->geometry().bottom());
}

// Where a look at the window is wanted: HUELOFT_TEST_SCREENSHOTS names a folder.
void SaveScreenshot(TfmFontSample &Window, const std::string &Name)
{
    if (const char *Folder = std::getenv("HUELOFT_TEST_SCREENSHOTS")) {
        const QString Dpi = QString::number(Window.logicalDpiX());
        Window.grab().save(
            QDir(QString::fromLocal8Bit(Folder))
                .filePath(Dpi + QStringLiteral("-") + QString::fromStdString(Name) + QStringLiteral(".png")));
    }
}

class GUIFontSampleClicksTest : public testing::TestWithParam<const char *>
{
protected:
    void SetUp() override { Language().SetLanguage(GetParam()); }
    void TearDown() override { Language().SetLanguage("English"); }
};

TEST_P(GUIFontSampleClicksTest, TheContrastToolsWorkByClicks)
{
    auto *Window = new TfmFontSample(TComments(), HtmlText, {Grey, White, 0x000000});
    QPointer<TfmFontSample> Guard = Window;
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
    Window->activateWindow();

    const std::string Separator = UserDecimalSeparator();
    EXPECT_EQ(Window->lbNonText->text().toStdString(), Translate("Non-text contrast") + " (3:1): AA");
    EXPECT_EQ(Window->lbAPCA->text().toStdString(),
              "APCA Lc 71" + Separator + "1 (" + Translate("advisory") + ")");
    EXPECT_EQ(Window->lbSuggestion->text().toStdString(),
              Translate("Nearest passing colour") + " (AA): #767676");
    EXPECT_TRUE(Window->pbAddSuggestion->isVisible());
    EXPECT_TRUE(Window->lbSimulatedContrast->text().isEmpty());
    ExpectTheLinesFit(*Window);
    SaveScreenshot(*Window, std::string(GetParam()) + "-suggestion");

    // The suggestion joins the list and becomes the text colour.
    QSignalSpy Added(Window, &TfmFontSample::AddColorToList);
    ClickThroughTheServer(*Window->pbAddSuggestion);
    ASSERT_TRUE(WaitFor([&] { return Added.count() == 1; }));
    EXPECT_EQ(Added.front().front().value<TColor>(), 0x767676u);
    EXPECT_EQ(Window->cmbForeColor->currentData().toUInt(), 0x767676u);
    EXPECT_EQ(Window->cmbForeColor->count(), 4);
    EXPECT_EQ(Window->cmbBackColor->currentData().toUInt(), White);
    EXPECT_EQ(Window->lbContrast->text(), TranslatedText("Contrast") + QStringLiteral(" 4") +
                                              QString::fromStdString(Separator) + QStringLiteral("54:1 - ") +
                                              TranslatedText("normal text") + QStringLiteral(": AA, ") +
                                              TranslatedText("large text") + QStringLiteral(": AAA"));
    // Now AA holds, the window aims at AAA.
    EXPECT_EQ(Window->lbSuggestion->text().toStdString(),
              Translate("Nearest passing colour") + " (AAA): #595959");

    // A reader without red cones: the sample is repainted, and the simulated pair judged.
    ClickThroughTheServer(*Window->cmbSimulate);
    QAbstractItemView *Popup = Window->cmbSimulate->view();
    ASSERT_TRUE(WaitFor([&] { return Popup->isVisible(); }));
    const QModelIndex Protanopia = Popup->model()->index(1, 0);
    ASSERT_EQ(Protanopia.data().toString().toStdString(), Translate("Protanopia"));
    ClickThroughTheServer(*Popup->viewport(), Popup->visualRect(Protanopia).center());
    ASSERT_TRUE(WaitFor([&] { return Window->cmbSimulate->currentIndex() == 1; }));
    const TColor Seen = SimulateVision(0x767676, TVisionType::Protanopia);
    EXPECT_EQ(Window->lbBody->palette().color(QPalette::WindowText), ToQColor(Seen));
    EXPECT_EQ(Window->lbHeader->palette().color(QPalette::WindowText), ToQColor(Seen));
    EXPECT_FALSE(Window->lbSimulatedContrast->text().isEmpty());
    // The real pair is still judged as it is.
    EXPECT_EQ(Window->cmbForeColor->currentData().toUInt(), 0x767676u);
    ExpectTheLinesFit(*Window);
    SaveScreenshot(*Window, std::string(GetParam()) + "-protanopia");

    Window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Guard.isNull());
}

INSTANTIATE_TEST_SUITE_P(Languages, GUIFontSampleClicksTest, testing::Values("English", "German"));

} // namespace
