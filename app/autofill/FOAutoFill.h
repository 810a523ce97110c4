#pragma once
// The common base of the program's forms: captions from the caption file, and the caption dump.
//
// A form builds its components, then calls LoadCaptions before anything else, so that the
// rest of its construction sees the translated texts. The caption file is the executable's
// path with the extension ".properties". The dump is asked for by the WM_SAVECAPTIONS
// message (on X11 a client message of the type atom "WM_SAVECAPTIONS" sent to the form's
// window) and written to the file named in the pointer file "Vexilon.tmp". Any client of the
// display can send that message, so the dump is written once for a burst of them, and only
// ever into a regular file of this user: a link, a folder, a special file or another user's
// file at the target is left alone.

#include "toolkit/Form.h"

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <string>

constexpr unsigned WM_SAVECAPTIONS = 0x0D00;

class TFAutoFill : public TForm {
    Q_OBJECT

public:
    // Creates a form named name with the base's designed caption "FAutoFill".
    TFAutoFill(QObject* Owner, const QString& name);
    ~TFAutoFill() override;

    // WM_SAVECAPTIONS asks for WMSaveCaptions once the messages stop coming (see
    // kSaveCaptionsQuiet); every other message goes to the form's own map.
    void Dispatch(TMessage& Message) override;
    // Applies the caption file's lines for this form to its components' string properties.
    void LoadCaptions();
    // Applies the lines of the caption file at path (the same rules).
    void LoadCaptions(const std::string& path);
    // Writes the form's and its controls' captions to the file the pointer file names, at once,
    // replacing it in one piece; a target that is no regular file of this user is left alone
    // with one line on standard error.
    void WMSaveCaptions();
    // True while a dump asked for by WM_SAVECAPTIONS has not been written yet.
    bool SaveCaptionsPending() const { return FSaveCaptionsTimer.isActive(); }
    // How long WM_SAVECAPTIONS messages must stay away before the dump they asked for is written.
    static constexpr std::chrono::milliseconds kSaveCaptionsQuiet{100};
    // Writes the dump lines of a control (when WriteLine) and of its children, depth first.
    void SaveControlCaptions(QWidget* Control, std::FILE* File, bool WriteLine);

    // The caption file beside the executable.
    static std::string CaptionFileName();
    // The pointer file that names the dump's target.
    static std::string CaptionPointerFileName();

private:
    void SaveCaptionsTimerTimer();

    QTimer FSaveCaptionsTimer;
    std::chrono::steady_clock::time_point FLastSaveCaptionsMessage;
};
