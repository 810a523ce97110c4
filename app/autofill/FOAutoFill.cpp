#include "app/autofill/FOAutoFill.h"

#include "app/autofill/CaptionFile.h"
#include "app/autofill/CaptionPointer.h"

#include "toolkit/PublishedProperties.h"
#include "toolkit/WinControl.h"
#include "settings/FileNames.h"

namespace {

// The text the dump reports for a control: its caption or contents; a plain widget has none.
QString ControlText(QWidget* w)
{
    if (auto* c = qobject_cast<TControl*>(w))
        return c->GetText();
    return QString();
}

}  // namespace

TFAutoFill::TFAutoFill(QObject* Owner, const QString& name) : TForm(Owner, name)
{
    RegisterClientMessage("WM_SAVECAPTIONS", WM_SAVECAPTIONS);
    SetCaption(QStringLiteral("FAutoFill"));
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
    if (Message.Msg == WM_SAVECAPTIONS)
        WMSaveCaptions();
    else
        TForm::Dispatch(Message);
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
    std::FILE* pointer = std::fopen(CaptionPointerFileName().c_str(), "r");
    if (!pointer)
        return;
    char target[1024];
    const bool named = std::fscanf(pointer, "%1023s", target) == 1;
    std::fclose(pointer);
    if (!named)
        return;
    std::FILE* file = std::fopen(target, "wb");
    if (!file)
        return;
    std::fprintf(file, "%s.Caption=%s\n", Name().toUtf8().constData(), Caption().toUtf8().constData());
    SaveControlCaptions(this, file, false);
    std::fclose(file);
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
