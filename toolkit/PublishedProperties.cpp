/*
 * Finds properties by name through Qt's meta-objects and reads or writes those that hold text.
 * FindProperty picks the property, KindOf sorts its type into a kind, and the public methods turn
 * down whatever does not fit. Nothing is cached, so each call searches again.
 */
#include "toolkit/PublishedProperties.h"

#include <QMetaProperty>
#include <QObject>

#include <cstring>

namespace {

// The first property of this name in the classes of the layer and the program, most derived first.
std::optional<QMetaProperty> FindProperty(const QObject* component, const char* name)
{
    for (const QMetaObject* mo = component->metaObject(); mo; mo = mo->superClass()) {
        // The walk goes from derived to base and ends at the first class whose name starts with Q,
        // so that class's properties and those of its ancestors stay hidden.
        if (mo->className()[0] == 'Q')
            break;
        const QMetaObject* super = mo->superClass();
        // Property indexes count inherited ones first. If the superclass has 5 and this class
        // reaches 8, only 5 to 7 are its own.
        const int first = super ? super->propertyCount() : 0;
        for (int i = first; i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (std::strcmp(p.name(), name) == 0)
                return p;
        }
    }
    return std::nullopt;
}

TPublishedProperties::Kind KindOf(const QMetaProperty& p)
{
    using Kind = TPublishedProperties::Kind;
    // Tested before the switch, because an enum's type id is none of those listed there and would
    // end as Other.
    if (p.isEnumType())
        return Kind::Enumeration;
    switch (p.metaType().id()) {
    case QMetaType::QString:
        return Kind::String;
    // A bool counts as an enumeration, not as a number.
    case QMetaType::Bool:
        return Kind::Enumeration;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Float;
    default:
        return Kind::Other;
    }
}

}  // namespace

std::optional<TPublishedProperties::Kind> TPublishedProperties::Find(const QObject* component, const char* name)
{
    // Only the kinds a caption file can name take part: numbers, enumerations and strings.
    const auto p = FindProperty(component, name);
    if (!p || KindOf(*p) == Kind::Other)
        return std::nullopt;
    return KindOf(*p);
}

bool TPublishedProperties::SetString(QObject* component, const char* name, const QString& value)
{
    const auto p = FindProperty(component, name);
    // A property without a write accessor is refused here; otherwise the result is Qt's own report
    // of the write.
    if (!p || KindOf(*p) != Kind::String || !p->isWritable())
        return false;
    return p->write(component, value);
}

std::optional<QString> TPublishedProperties::GetString(const QObject* component, const char* name)
{
    const auto p = FindProperty(component, name);
    if (!p || KindOf(*p) != Kind::String)
        return std::nullopt;
    return p->read(component).toString();
}
