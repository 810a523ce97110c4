#pragma once
// A command with a caption, an image and a checked and enabled state, shared by the menu
// items and tool buttons bound to it; each of them follows the action's changes.

#include "toolkit/FormTypes.h"

#include <QObject>
#include <QString>

class TActionList;

class TAction : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    // Creates an action of list (which may be null) named name.
    TAction(TActionList* list, const QString& name);

    // The list the action belongs to, or null.
    TActionList* ActionList() const { return FList; }

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // Index of the action's image in its list's images, or -1.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    // Runs OnExecute (when enabled) and returns whether there was a handler.
    bool Execute();

    // The handler the action runs.
    TNotifyEvent OnExecute;

signals:
    // A property that bound items show has changed.
    void Changed();

private:
    TActionList* FList;
    QString FCaption;
    QString FHint;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    int FImageIndex = -1;
    int FTag = 0;
};
