/*
 * Stores a command's state and emits Changed from each setter here, even when the value stays the
 * same, so that whatever is connected can refresh.
 */
#include "toolkit/Action.h"

#include "toolkit/ActionList.h"
#include "toolkit/Application.h"

// As a QObject child, the action is deleted with its list.
TAction::TAction(TActionList* list, const QString& name) : QObject(list), FList(list)
{
    setObjectName(name);
}

void TAction::SetCaption(const QString& value)
{
    FCaption = value;
    emit Changed();
}

void TAction::SetHint(const QString& value)
{
    FHint = value;
    emit Changed();
}

void TAction::SetChecked(bool value)
{
    FChecked = value;
    emit Changed();
}

void TAction::SetEnabled(bool value)
{
    FEnabled = value;
    emit Changed();
}

void TAction::SetVisible(bool value)
{
    FVisible = value;
    emit Changed();
}

void TAction::SetImageIndex(int value)
{
    FImageIndex = value;
    emit Changed();
}

bool TAction::Execute()
{
    // False means that nothing ran, either because the action is disabled or has no handler.
    if (!FEnabled || !OnExecute)
        return false;
    TApplication::CallEvent(OnExecute, this);
    return true;
}
