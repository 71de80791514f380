#pragma once

#include <QByteArray>
#include <QColor>
#include <QRect>

// The stand-in's map tiles: 256 px PNG pictures made on request, the same for the same tile every
// time. Each shows a land colour (alternating like a chess board), a thin frame, its "z/x/y" label in
// the middle and, in its top-left quarter, a square of one known colour, for tests that check where
// tiles land and in which colours they are drawn.
namespace StandinMapTiles {

inline const QColor kMarkColour = QColor(200, 60, 40);
inline const QRect kMarkArea = QRect(16, 16, 48, 48);

// Whether tile (x, y) exists at zoom z: 0 ≤ x, y < 2^z, z from 0 to 19.
bool exists(int z, int x, int y);
QByteArray png(int z, int x, int y);

} // namespace StandinMapTiles
