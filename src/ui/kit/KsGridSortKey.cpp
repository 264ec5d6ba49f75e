/*
 * Wraps a number or a text as a sort key, turning values that cannot be ordered or shown into
 * Blank, and compares two keys by kind before value.
 */
#include "ui/kit/KsGridSortKey.h"

#include <cmath>

KsGridSortKey KsGridSortKey::Blank()
{
    return {};
}

KsGridSortKey KsGridSortKey::Number(double value)
{
    KsGridSortKey key;
    if (std::isfinite(value)) {
        key.m_kind = Kind::Number;
        key.m_number = value;
    }
    return key;
}

KsGridSortKey KsGridSortKey::Text(const QString& text)
{
    KsGridSortKey key;
    if (!text.isEmpty()) {
        key.m_kind = Kind::Text;
        key.m_text = text;
    }
    return key;
}

int KsGridSortKey::Compare(const KsGridSortKey& other) const
{
    // Blank being excluded, different kinds mean one Number and one Text, so looking at this side
    // settles it.
    if (m_kind != other.m_kind)
        return m_kind == Kind::Number ? -1 : 1;
    if (m_kind == Kind::Text)
        return QString::compare(m_text, other.m_text);
    return m_number < other.m_number ? -1 : (other.m_number < m_number ? 1 : 0);
}
