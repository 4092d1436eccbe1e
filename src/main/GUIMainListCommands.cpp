// The colour list's commands: copying, commenting, editing, deleting and clearing entries,
// and reordering them by drag and drop.
#include "main/GUIMain.h"

#include "list/ColorListModel.h"
#include "list/GUITypes.h"

#include <QAction>
#include <QClipboard>
#include <QColor>
#include <QColorDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace {

// The key code of Delete, as the list reports keys.
constexpr int DeleteKey = 46;

QColor ToQColor(TColor Color)
{
    const TRGB RGB = SplitColor(Color);
    return QColor(RGB.R, RGB.G, RGB.B);
}

TColor FromQColor(const QColor &Color)
{
    const QColor RGB = Color.toRgb();
    return JoinColor(MakeRGB(static_cast<std::uint8_t>(RGB.red()), static_cast<std::uint8_t>(RGB.green()),
                             static_cast<std::uint8_t>(RGB.blue())));
}

std::optional<TColor> AskForColor(TfmZozezIruved &Window, TColor Initial)
{
    if (Window.ListDialogs.ChooseColor)
        return Window.ListDialogs.ChooseColor(Initial);
    const QColor Chosen = QColorDialog::getColor(ToQColor(Initial), &Window);
    if (!Chosen.isValid())
        return std::nullopt;
    return FromQColor(Chosen);
}

std::optional<QString> AskForText(TfmZozezIruved &Window, const QString &Caption, const QString &Text)
{
    if (Window.ListDialogs.InputText)
        return Window.ListDialogs.InputText(Caption, Text);
    bool Confirmed = false;
    const QString Answer =
        QInputDialog::getText(&Window, Caption, QString(), QLineEdit::Normal, Text, &Confirmed);
    if (!Confirmed)
        return std::nullopt;
    return Answer;
}

} // namespace

void TfmZozezIruved::lbDrawDblClick()
{
    const int Index = SelectedIndex();
    if (Index < 0)
        return;
    const std::optional<TColor> Chosen = AskForColor(*this, FColorList->Color(Index));
    // A capture while the dialog is open moves the entry down; the selection follows it.
    const int Edited = SelectedIndex();
    if (!Chosen || Edited < 0)
        return;
    // Only the entry changes; the comments stay with their colours, so the entry now shows
    // the comment of its new colour.
    FColorList->SetColor(Edited, *Chosen);
}

void TfmZozezIruved::lbDrawKeyDown(int Key)
{
    if (Key == DeleteKey)
        acDeleteExecute();
}

void TfmZozezIruved::lbDrawStartDrag(int Index)
{
    FDragIndex = Index;
}

void TfmZozezIruved::lbDrawDragDrop(int TargetIndex)
{
    if (TargetIndex < 0 || FDragIndex < 0)
        return;
    FColorList->MoveEntry(FDragIndex, TargetIndex);
}

void TfmZozezIruved::acCopyExecute()
{
    const int Index = SelectedIndex();
    if (Index < 0)
        return;
    const std::string Text = ColorToText(FColorList->Color(Index), acShowCss->isChecked());
    QGuiApplication::clipboard()->setText(QString::fromStdString(Text));
}

void TfmZozezIruved::acCommentExecute()
{
    const int Index = SelectedIndex();
    if (Index < 0)
        return;
    const TColor Color = FColorList->Color(Index);
    const std::optional<QString> Answer =
        AskForText(*this, acComment->text(), QString::fromStdString(FComments->GetComment(Color)));
    if (!Answer)
        return;
    // The new text replaces the comment of every entry of this colour; an empty one clears it.
    FComments->SetComment(Color, Answer->toStdString(), false);
    FColorList->NotifyTextsChanged();
}

void TfmZozezIruved::acDeleteExecute()
{
    FColorList->DeleteSelected();
}

void TfmZozezIruved::acClearExecute()
{
    // The comments stay: a colour captured again later shows its earlier comment.
    FColorList->Clear();
}
