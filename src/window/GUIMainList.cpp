// The colour list at the window: the view shows the controller's model and passes the
// user's clicks, keys and drags to the controller.
#include "window/GUIMain.h"

#include "list/ColorListModel.h"
#include "window/GUIColorListController.h"
#include "window/GUIColorListView.h"
#include "window/GUIPickLoop.h"

void TfmZozezIruved::ConnectColorList()
{
    TColorListController &Controller = *FColorListController;
    TColorListModel &Model = Controller.Model();
    lbDraw->setModel(&Model);

    // The model owns the selection; the view shows it and reports the user's choice.
    connect(lbDraw, &TColorListView::SelectedRowChanged, &Model, &TColorListModel::SetSelectedIndex);
    connect(&Model, &TColorListModel::SelectedIndexChanged, this, [this](int Index) {
        lbDraw->SelectRow(Index);
        UpdateActions();
    });
    const auto Update = [this] { UpdateActions(); };
    connect(&Model, &QAbstractItemModel::rowsInserted, this, Update);
    connect(&Model, &QAbstractItemModel::rowsRemoved, this, Update);
    connect(&Model, &QAbstractItemModel::rowsMoved, this, Update);
    connect(&Model, &QAbstractItemModel::modelReset, this, Update);
    connect(&Controller, &TColorListController::UndoStepsChanged, this, Update);
    connect(&Controller, &TColorListController::ReadingChanged, lbDraw, &TColorListView::SetBusy);

    connect(lbDraw, &QAbstractItemView::clicked, &Controller, &TColorListController::lbDrawClick);
    connect(lbDraw, &QAbstractItemView::doubleClicked, &Controller, &TColorListController::lbDrawDblClick);
    connect(lbDraw, &TColorListView::KeyDown, &Controller, &TColorListController::lbDrawKeyDown);
    connect(lbDraw, &TColorListView::StartDrag, &Controller, &TColorListController::lbDrawStartDrag);
    connect(lbDraw, &TColorListView::DragDrop, &Controller, &TColorListController::lbDrawDragDrop);
    connect(FPickLoop.get(), &TPickLoop::AddToListRequested, &Controller,
            &TColorListController::AddCurrentColor);
}
