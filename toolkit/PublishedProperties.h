#pragma once
// By-name access to the published properties of components: the Q_PROPERTYs declared by the
// form layer's classes and the program's own (Qt's own properties are not published).

#include <QString>

#include <optional>

class QObject;

class TPublishedProperties {
public:
    // The kind of a published property, as the by-name lookup sees it.
    enum class Kind { Integer, Enumeration, Float, String, Other };

    // The kind of the published property of that exact name (case matters), if there is one.
    static std::optional<Kind> Find(const QObject* component, const char* name);
    // Sets a string-typed published property from text; properties of other kinds are left alone.
    // Returns true when a property took the value.
    static bool SetString(QObject* component, const char* name, const QString& value);
    // The value of a string-typed published property, if there is one.
    static std::optional<QString> GetString(const QObject* component, const char* name);
};
