#pragma once

#include <QString>

// The value a row is sorted by in one column: a number, a text, or nothing
// (a value the row does not have, shown as "--" or left empty). Pages make
// one from the record itself, never from the text a cell shows.
class KsGridSortKey {
public:
    // Nothing: sorts after every value, in either direction.
    static KsGridSortKey Blank();
    // A number; one that is not finite is Blank, or the sort would have no
    // order.
    static KsGridSortKey Number(double value);
    // A text; an empty one is Blank.
    static KsGridSortKey Text(const QString& text);

    bool IsBlank() const { return m_kind == Kind::Blank; }
    // Negative, 0 or positive as this one sorts before, with or after
    // other when the smallest comes first: numbers by value, texts by their
    // characters, every number before every text. Neither may be Blank.
    int Compare(const KsGridSortKey& other) const;

private:
    enum class Kind { Blank, Number, Text };

    Kind m_kind = Kind::Blank;
    double m_number = 0;
    QString m_text;
};
