#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

/// A plain drawing surface whose paint event calls its owner's handler.
class TPaintBox : public QWidget
{
public:
    using QWidget::QWidget;

    std::function<void(QPainter &Canvas)> OnPaint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!OnPaint)
            return;
        QPainter Canvas(this);
        OnPaint(Canvas);
    }
};
