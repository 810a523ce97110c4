#pragma once
// The actions of a form, with the images they refer to by index.

#include <QObject>

class TImageList;

class TActionList : public QObject {
    Q_OBJECT

public:
    TActionList(QObject* owner, const QString& name);

    // The images of the actions, or null.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);

signals:
    // The image list changed.
    void Changed();

private:
    TImageList* FImages = nullptr;
};
