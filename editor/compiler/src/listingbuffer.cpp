#include "compiler/listingbuffer.h"

#include <QStringList>

namespace tav::compiler {

namespace {
const QString kBreak = QStringLiteral("\r\n");
}

void ListingBuffer::TrimOnce() {
    if (m_leadingBreak) {
        m_leadingBreak = false;
        m_length -= 2;
    } else if (m_lines.size() > 1) {
        m_length -= m_lines.front().size() + 2;
        m_lines.pop_front();
    }
    // A single line holds no CR LF: nothing to drop up to.
}

void ListingBuffer::Append(const QString& line) {
    if (!line.contains(kBreak)) {
        AppendOne(line);
        return;
    }
    for (const QString& part : line.split(kBreak)) {
        AppendOne(part);
    }
}

void ListingBuffer::AppendOne(const QString& part) {
    if (m_length > m_cap) {
        TrimOnce();
    }
    if (m_lines.empty() && !m_leadingBreak) {
        // An empty text: the break goes in front of the first line.
        m_leadingBreak = true;
        m_length = 2;
    } else {
        if (m_lines.empty()) {
            m_lines.emplace_back(); // the text is one lone CR LF
        }
        m_length += 2; // the break between the last line and this one
    }
    m_length += part.size();
    m_lines.push_back(part);
}

void ListingBuffer::Clear() {
    m_leadingBreak = false;
    m_lines.clear();
    m_length = 0;
}

QString ListingBuffer::Text() const {
    QString text;
    text.reserve(m_length);
    if (m_leadingBreak) {
        text += kBreak;
    }
    bool first = true;
    for (const QString& line : m_lines) {
        if (!first) {
            text += kBreak;
        }
        text += line;
        first = false;
    }
    return text;
}

} // namespace tav::compiler
