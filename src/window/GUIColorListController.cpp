// The colour list's commands: adding, copying, commenting, editing, deleting and clearing
// entries, and reordering them by drag and drop.
#include "window/GUIColorListController.h"

#include "base/SafeFile.h"
#include "list/ColorListFiles.h"
#include "list/ColorListHistory.h"
#include "list/ColorListModel.h"
#include "os/ShortCut.h"
#include "window/GUIListDialogs.h"
#include "window/GUIPickLoop.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

TColorListData TDiskListFileStore::Read(const std::string &Path, std::stop_token Stop)
{
    return OpenColorListFile(Path, std::move(Stop));
}

void TDiskListFileStore::Write(const std::string &Path, std::string_view Bytes)
{
    WriteFileSafely(Path, Bytes);
}

void TColorListController::ChangeList(const std::function<void(TColorListHistory &)> &Change)
{
    Change(*FHistory);
    emit UndoStepsChanged();
}

TColorListController::TColorListController(TPickLoop &PickLoop, TListDialogs &Dialogs, QObject *Parent)
    : QObject(Parent), FPickLoop(PickLoop), FDialogs(&Dialogs),
      FFileStore(std::make_unique<TDiskListFileStore>()), FModel(std::make_unique<TColorListModel>()),
      FHistory(std::make_unique<TColorListHistory>(*FModel))
{
    FModel->SetTextFunction([this](TColor Color) { return FPickLoop.ColorToText(Color, false); });
}

TColorListController::~TColorListController()
{
    // A read still running is stopped, and its list never arrives.
    StopReading();
}

TComments &TColorListController::Comments()
{
    return FModel->Comments();
}

void TColorListController::SetFileStore(std::unique_ptr<TListFileStore> Store)
{
    StopReading();
    FFileStore = std::move(Store);
}

int TColorListController::SelectedIndex() const
{
    return FModel->SelectedIndex();
}

void TColorListController::NotifyTextsChanged()
{
    FModel->NotifyTextsChanged();
}

void TColorListController::AddCurrentColor(TColor Color)
{
    ChangeList([&](TColorListHistory &History) { History.AddCurrentColor(Color); });
}

void TColorListController::acUndoExecute()
{
    ChangeList([](TColorListHistory &History) { History.Undo(); });
}

void TColorListController::acRedoExecute()
{
    ChangeList([](TColorListHistory &History) { History.Redo(); });
}

bool TColorListController::CanUndo() const
{
    return FHistory->CanUndo();
}

bool TColorListController::CanRedo() const
{
    return FHistory->CanRedo();
}

void TColorListController::ForgetUndoSteps()
{
    ChangeList([](TColorListHistory &History) { History.Forget(); });
}

void TColorListController::lbDrawClick()
{
    const int Index = SelectedIndex();
    if (Index >= 0)
        FPickLoop.SetCurrentColor(FModel->Color(Index), false);
}

void TColorListController::lbDrawDblClick()
{
    const int Index = SelectedIndex();
    if (Index < 0)
        return;
    const std::optional<TColor> Chosen = FDialogs->ChooseColor(FModel->Color(Index));
    // A capture while the dialog is open moves the entry down; the selection follows it.
    const int Edited = SelectedIndex();
    if (!Chosen || Edited < 0)
        return;
    // Only the entry changes; the comments stay with their colours, so the entry now shows
    // the comment of its new colour.
    ChangeList([&](TColorListHistory &History) { History.SetColor(Edited, *Chosen); });
}

void TColorListController::lbDrawKeyDown(int Key)
{
    if (Key == ShortCut::VirtualKey::Delete)
        acDeleteExecute();
}

void TColorListController::lbDrawStartDrag(int Index)
{
    FDragIndex = Index;
}

void TColorListController::lbDrawDragDrop(int TargetIndex)
{
    if (TargetIndex < 0 || FDragIndex < 0)
        return;
    ChangeList([&](TColorListHistory &History) { History.MoveEntry(FDragIndex, TargetIndex); });
}

void TColorListController::acCopyExecute()
{
    const int Index = SelectedIndex();
    if (Index < 0)
        return;
    const std::string Text = FPickLoop.ColorToText(FModel->Color(Index), FPickLoop.ShowCss());
    QGuiApplication::clipboard()->setText(QString::fromStdString(Text));
}

void TColorListController::acCommentExecute(const QString &Caption)
{
    const int Index = SelectedIndex();
    if (Index < 0)
        return;
    const TColor Color = FModel->Color(Index);
    const std::optional<QString> Answer =
        FDialogs->InputText(Caption, QString::fromStdString(FModel->Comments().GetComment(Color)));
    if (!Answer)
        return;
    // The new text replaces the comment of every entry of this colour; an empty one clears
    // it; the model tells its views at once.
    ChangeList([&](TColorListHistory &History) { History.SetComment(Color, Answer->toStdString()); });
}

void TColorListController::acDeleteExecute()
{
    ChangeList([&](TColorListHistory &History) { History.Delete(FModel->SelectedIndex()); });
}

void TColorListController::acClearExecute()
{
    // The comments stay: a colour captured again later shows its earlier comment. No
    // question first: Undo brings the list back.
    ChangeList([](TColorListHistory &History) { History.Clear(); });
}
