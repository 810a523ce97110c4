#pragma once
// The About box: product name, version, picture and the home-page address, which opens in
// the web browser when clicked.

#include "app/autofill/FOAutoFill.h"

class TBitBtn;
class TImage;
class TLabel;

class TFAbout : public TFAutoFill {
    Q_OBJECT

public:
    explicit TFAbout(QObject* Owner);
    // Clears FAbout when it names this form.
    ~TFAbout() override;

    TImage* Image1;
    TLabel* LAbout1;
    TLabel* LAbout2;
    TLabel* LAbout3;
    TLabel* LVexilonURL;
    TLabel* LErrorText;
    TLabel* LErrorCaption;
    TBitBtn* BBOk;

    // Opens the address that Sender (a control) shows in the web browser; an error box when there is none.
    void LVexilonURLClick(QObject* Sender);
};

// The About box of the run.
extern TFAbout* FAbout;
