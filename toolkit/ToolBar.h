#pragma once
// A strip of tool buttons laid out from left to right.

#include "toolkit/WinControl.h"

class TImageList;

class TToolBar : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)

public:
    TToolBar(TWinControl* parent, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    QString GetText() const override { return FCaption; }
    // The images the buttons show, or null.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);
    // Whether the buttons show their captions beside the images.
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int value);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int value);

    void Realign() override;

signals:
    // Images or captions changed; the buttons show themselves again.
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    TImageList* FImages = nullptr;
    bool FShowCaptions = false;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
};
