// The name/value store in which a control keeps its persisted settings for its host. Keys are
// matched without regard to case (stored bags may carry them in lower case) and keep their order
// and first spelling.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace tav::element {

class PropertyBag {
public:
    // The stored value, or `defaultValue` when the key is missing.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;

    // Stores the value; a value equal to `defaultValue` is not stored (an earlier value of that
    // key is removed), so a missing key reads as its default.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);

    // Stores the value whatever it is.
    void SetValue(const QString& name, const QVariant& value);

    bool Contains(const QString& name) const;
    std::optional<QVariant> Value(const QString& name) const;
    QStringList Keys() const;
    int Count() const { return static_cast<int>(m_values.size()); }
    void Clear() { m_values.clear(); }

private:
    std::vector<std::pair<QString, QVariant>>::const_iterator find(const QString& name) const;

    std::vector<std::pair<QString, QVariant>> m_values;
};

} // namespace tav::element
