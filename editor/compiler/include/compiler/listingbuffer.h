// The build's listing text: every line is appended as a line break (CR LF) followed by the line,
// so the text starts with a line break. Before a line is appended, a text longer than the cap
// loses everything up to and including its first CR LF: the leading break on the first such
// trim, then the oldest line on each later one. Kept as lines with a running length, so that a
// trim costs nothing however long the text is.
#pragma once

#include <QString>

#include <deque>

namespace tav::compiler {

class ListingBuffer {
public:
    static constexpr qsizetype DefaultCap = 62000;

    explicit ListingBuffer(qsizetype cap = DefaultCap) : m_cap(cap) {}

    // Appends CR LF and the line (a line holding CR LF counts as several lines).
    void Append(const QString& line);
    void Clear();
    // The text as one string.
    QString Text() const;
    qsizetype Length() const { return m_length; }

private:
    void TrimOnce();
    void AppendOne(const QString& part);

    qsizetype m_cap;
    bool m_leadingBreak = false; // the text starts with CR LF
    std::deque<QString> m_lines; // joined by CR LF
    qsizetype m_length = 0;
};

} // namespace tav::compiler
