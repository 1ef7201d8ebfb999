// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/core/Affine2.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"

// One corner of a drawn triangle: position, texture coordinate (0,0 the texture's top-left)
// and colour.
struct MeshVertex {
    Vec2 pos;
    Vec2 uv;
    Color color;
};

// An axis-aligned rectangle in an object's local space (+Y up).
struct LocalRect {
    float x = 0, y = 0, w = 0, h = 0;  // min corner and size
    float maxX() const { return x + w; }
    float maxY() const { return y + h; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= maxX() && p.y >= y && p.y <= maxY(); }
};

// Triangles for the renderer, built in an object's local space and then carried to the window
// with `Transform`. Kept free of SDL so the shapes can be tested on their own.
class ImageMesh {
  public:
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;

    bool empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void Transform(const Affine2& m);
    // Sum of the triangles' areas (tests use it to check how much of a shape is covered).
    float Area() const;

    // A rectangle; the texture's uv rectangle is given by its min and max corner.
    void AddQuad(const LocalRect& r, Vec2 uvMin, Vec2 uvMax, Color c);
    // The whole texture over `r`, cut by a fill method. Horizontal keeps the left part,
    // vertical the bottom part, radial-360 a pie clockwise from the top, measured in the
    // rectangle's own proportions (0.125 reaches the top-right corner of any rectangle).
    void AddFilled(const LocalRect& r, Image::FillMethod method, float amount, Color c);
    // Nine-slice: corners of `border` local units showing `uvBorder` (fraction of the
    // texture's width and height) of the texture, edges stretched along, the middle stretched
    // both ways. Borders larger than half the rectangle shrink to fit. Horizontal and vertical
    // fills clip the slices; radial fill is not combined with slicing.
    void AddSliced(const LocalRect& r, float border, Vec2 uvBorder, Image::FillMethod method,
                   float amount, Color c);
    // `r` covered in colour `c` except a round opening around `centre` of `radius`, whose edge
    // fades over `softness` units. Texture coordinates span `r`.
    void AddSpotlight(const LocalRect& r, Vec2 centre, float radius, float softness, Color c);
    // A square of `size` centred on `centre`.
    void AddSprite(Vec2 centre, float size, Color c);

  private:
    int addVertex(Vec2 p, const LocalRect& r, Color c);
};
