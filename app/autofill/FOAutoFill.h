#pragma once
// The common base of the program's forms: captions from the caption file, and the caption dump.
//
// A form builds its components, then calls LoadCaptions before anything else, so that the
// rest of its construction sees the translated texts. The caption file is the executable's
// path with the extension ".properties". The dump is asked for by the WM_SAVECAPTIONS
// message (on X11 a client message of the type atom "WM_SAVECAPTIONS" sent to the form's
// window) and written to the file named in the pointer file "Vexilon.tmp".

#include "toolkit/Form.h"

#include <cstdio>
#include <string>

constexpr unsigned WM_SAVECAPTIONS = 0x0D00;

class TFAutoFill : public TForm {
    Q_OBJECT

public:
    // Creates a form named name with the base's designed caption "FAutoFill".
    TFAutoFill(QObject* Owner, const QString& name);
    ~TFAutoFill() override;

    // WM_SAVECAPTIONS goes to WMSaveCaptions; every other message to the form's own map.
    void Dispatch(TMessage& Message) override;
    // Applies the caption file's lines for this form to its components' string properties.
    void LoadCaptions();
    // Applies the lines of the caption file at path (the same rules).
    void LoadCaptions(const std::string& path);
    // Writes the form's and its controls' captions to the file the pointer file names.
    void WMSaveCaptions();
    // Writes the dump lines of a control (when WriteLine) and of its children, depth first.
    void SaveControlCaptions(QWidget* Control, std::FILE* File, bool WriteLine);

    // The caption file beside the executable.
    static std::string CaptionFileName();
    // The pointer file that names the dump's target.
    static std::string CaptionPointerFileName();
};
