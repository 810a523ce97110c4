#pragma once
// A line of text on a form; it shows its caption as plain text.

#include "toolkit/Control.h"

class QLabel;

class TLabel : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(Forms::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
    TLabel(TWinControl* parent, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetText() const override { return FCaption; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // Whether the label takes the size of its text.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // The Qt label that draws the text (for fonts and colours).
    QLabel* QtLabel() const { return FLabel; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Fit();

    QLabel* FLabel;
    QString FCaption;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
};
