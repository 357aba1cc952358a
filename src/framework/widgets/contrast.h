#pragma once

#include <QColor>

// How far apart two colours read, as the accessibility guidelines of the
// web measure it: from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// `color` moved toward `toward` just far enough to stand `ratio` apart from
// `background`; `color` itself when it already does, `toward` when even
// that falls short.
QColor ReadableAgainst(const QColor& color, const QColor& toward, const QColor& background, double ratio);
