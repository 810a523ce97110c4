#include "app/autofill/FOAutoFill.h"

#include "app/autofill/CaptionFile.h"
#include "app/autofill/CaptionPointer.h"

#include "settings/FileNames.h"
#include "settings/WholeFile.h"
#include "toolkit/Application.h"
#include "toolkit/PublishedProperties.h"
#include "toolkit/WinControl.h"

#include <cctype>
#include <iostream>

namespace {

// The text the dump reports for a control: its caption or contents; a plain widget has none.
QString ControlText(QWidget* w)
{
    if (auto* c = qobject_cast<TControl*>(w))
        return c->GetText();
    return QString();
}

// The first word of the pointer file (at most 1023 bytes of it), or "" when there is none.
std::string FirstWord(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && end - begin < 1023 && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    return text.substr(begin, end - begin);
}

}  // namespace

TFAutoFill::TFAutoFill(QObject* Owner, const QString& name) : TForm(Owner, name)
{
    RegisterClientMessage("WM_SAVECAPTIONS", WM_SAVECAPTIONS);
    SetCaption(QStringLiteral("FAutoFill"));
    // The grid and its dialogs are seen on every workspace. Put there before the manager takes
    // them, not by a request afterwards: openbox raises a window made sticky by a request, and
    // a dialog shown meanwhile (the window picker over the options) would end up below it.
    SetOnEveryDesktop(true);
    FSaveCaptionsTimer.setSingleShot(true);
    connect(&FSaveCaptionsTimer, &QTimer::timeout, this, [this] { TApplication::Guard([this] { SaveCaptionsTimerTimer(); }); });
}

TFAutoFill::~TFAutoFill() = default;

std::string TFAutoFill::CaptionFileName()
{
    return ChangeFileExt(ExecutableFileName(), ".properties");
}

std::string TFAutoFill::CaptionPointerFileName()
{
    return CaptionPointerDirectory() + "/Vexilon.tmp";
}

void TFAutoFill::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_SAVECAPTIONS) {
        // Only the time is noted here, so that a flood of messages costs next to nothing.
        FLastSaveCaptionsMessage = std::chrono::steady_clock::now();
        if (!FSaveCaptionsTimer.isActive())
            FSaveCaptionsTimer.start(kSaveCaptionsQuiet);
    } else {
        TForm::Dispatch(Message);
    }
}

void TFAutoFill::SaveCaptionsTimerTimer()
{
    const auto quietFor = std::chrono::steady_clock::now() - FLastSaveCaptionsMessage;
    if (quietFor < kSaveCaptionsQuiet) {
        FSaveCaptionsTimer.start(std::chrono::ceil<std::chrono::milliseconds>(kSaveCaptionsQuiet - quietFor));
        return;
    }
    WMSaveCaptions();
}

void TFAutoFill::LoadCaptions()
{
    LoadCaptions(CaptionFileName());
}

void TFAutoFill::LoadCaptions(const std::string& path)
{
    const std::string formName = Name().toStdString();
    for (const std::string& text : TCaptionFile::ReadLines(path)) {
        const auto line = TCaptionFile::Parse(text);
        if (!line || line->Form != formName)
            continue;
        QObject* target = nullptr;
        if (line->Component.empty() || line->Component == formName)
            target = this;
        else
            target = FindComponent(QString::fromStdString(line->Component));
        if (!target)
            continue;
        TPublishedProperties::SetString(target, line->Property.c_str(), QString::fromUtf8(line->Value));
    }
}

void TFAutoFill::WMSaveCaptions()
{
    const TFileText pointer = ReadWholeFile(CaptionPointerFileName());
    if (pointer.Error != 0)
        return;
    const std::string target = FirstWord(pointer.Text);
    if (target.empty())
        return;
    // The dump is made in memory and replaces the target in one piece.
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&bytes, &size);
    if (!file)
        return;
    std::fprintf(file, "%s.Caption=%s\n", Name().toUtf8().constData(), Caption().toUtf8().constData());
    SaveControlCaptions(this, file, false);
    std::fclose(file);
    const std::string dump(bytes, size);
    std::free(bytes);
    if (!ReplaceWholeFile(target, dump, TLinkPolicy::Refuse))
        std::cerr << "vexilon: caption dump not written to " << target
                  << ": it cannot be written, or is a link, a folder, a special file or another user's file\n";
}

void TFAutoFill::SaveControlCaptions(QWidget* Control, std::FILE* File, bool WriteLine)
{
    if (WriteLine)
        std::fprintf(File, "%s.%s.Caption=%s\n", Name().toUtf8().constData(), Control->objectName().toUtf8().constData(),
                     ControlText(Control).toUtf8().constData());
    if (auto* parent = qobject_cast<TWinControl*>(Control))
        for (int i = 0; i < parent->ControlCount(); ++i)
            SaveControlCaptions(parent->Controls(i), File, true);
}
