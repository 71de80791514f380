#pragma once

#include "domain/people/people_entities.h"

#include <optional>

// The square around a face, in pixels of the image the face box refers to.
struct FaceCropSquare {
    double left = 0;
    double top = 0;
    double side = 0;
    bool operator==(const FaceCropSquare&) const = default;
};

// The square for an image of width × height and a face box: the larger of the box's two pixel
// sides, widened by `padding`, never beyond the shorter image edge, centred on the face and pushed
// back inside the image. Nothing (show the whole image) for an empty box or an image without size.
std::optional<FaceCropSquare> faceCropSquare(double width, double height, const FaceBboxEntity& box,
                                             double padding);

// How the whole image is drawn so that the square covers a view of viewWidth × viewHeight, centred:
// stretched to width × scale by height × scale and moved by (dx, dy).
struct FaceCropDrawing {
    double scale = 1;
    double dx = 0;
    double dy = 0;
    bool operator==(const FaceCropDrawing&) const = default;
};

// Nothing (show the whole image) when the view is unbounded: an infinite width or height.
std::optional<FaceCropDrawing> faceCropDrawing(const FaceCropSquare& crop, double viewWidth,
                                               double viewHeight);
