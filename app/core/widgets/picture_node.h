#pragma once

#include <QImage>

class QQuickItem;
class QSGNode;

// The scene node of an item that shows one decoded picture in its box: `cover` crops the picture's
// centre to the box's proportions, otherwise it is fitted inside the box. The texture is made again
// only while `imageChanged` is set (cleared here); no picture or no size gives no node.
QSGNode* updatePictureNode(QQuickItem* item, QSGNode* old, const QImage& image, bool& imageChanged, bool cover);
