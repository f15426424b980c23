/*
 * Stores named values in a vector, in the order they were first added. Reads, writes and removals
 * look names up through find, which ignores case, so two spellings of a name share one entry.
 */
#include "element/propertybag.h"

#include <algorithm>

namespace tav::element {

std::vector<std::pair<QString, QVariant>>::const_iterator
PropertyBag::find(const QString& name) const {
    return std::find_if(m_values.begin(), m_values.end(), [&](const auto& entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    const auto it = find(name);
    return it == m_values.end() ? defaultValue : it->second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                const QVariant& defaultValue) {
    // A value equal to its default is not stored, and an older entry is removed; ReadProperty then
    // returns the default its own caller passes.
    if (value == defaultValue) {
        const auto it = find(name);
        if (it != m_values.end()) {
            m_values.erase(it);
        }
        return;
    }
    SetValue(name, value);
}

void PropertyBag::SetValue(const QString& name, const QVariant& value) {
    const auto it = find(name);
    if (it != m_values.end()) {
        // find gives a const iterator, so its distance from the start is used to reach the
        // writable entry. The key keeps its first spelling.
        m_values[static_cast<std::size_t>(it - m_values.begin())].second = value;
    } else {
        m_values.emplace_back(name, value);
    }
}

bool PropertyBag::Contains(const QString& name) const {
    return find(name) != m_values.end();
}

std::optional<QVariant> PropertyBag::Value(const QString& name) const {
    const auto it = find(name);
    if (it == m_values.end()) {
        return std::nullopt;
    }
    return it->second;
}

QStringList PropertyBag::Keys() const {
    QStringList keys;
    for (const auto& entry : m_values) {
        keys << entry.first;
    }
    return keys;
}

} // namespace tav::element
