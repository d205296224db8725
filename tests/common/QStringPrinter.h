#pragma once
// Texts in the failure messages of the tests, readable: gtest prints a QString (and a list of
// them) as its text instead of its bytes.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
