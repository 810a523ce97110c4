/*
 * Holds a pointer to the image list and emits Changed on each assignment.
 */
#include "toolkit/ActionList.h"

TActionList::TActionList(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

void TActionList::SetImages(TImageList* images)
{
    FImages = images;
    emit Changed();
}
