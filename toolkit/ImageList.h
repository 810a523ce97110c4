#pragma once
// A list of equally sized images, shared by menus, tool bars, actions and the tray icon.

#include <QIcon>
#include <QObject>
#include <QPixmap>

#include <vector>

class TImageList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Count READ Count)

public:
    TImageList(QObject* owner, const QString& name);

    // Width of the images in pixels.
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    // Height of the images in pixels.
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    // Number of images.
    int Count() const { return static_cast<int>(FIcons.size()); }
    // Appends an image (an icon file or resource, scaled when drawn) and returns its index.
    int Add(const QIcon& icon);
    // The image at index, or an empty icon when there is none.
    QIcon GetIcon(int index) const;
    // The image at index drawn at the list's size.
    QPixmap GetPixmap(int index) const;

signals:
    // The images changed.
    void Changed();

private:
    int FWidth = 16;
    int FHeight = 16;
    std::vector<QIcon> FIcons;
};
