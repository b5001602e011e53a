#pragma once

namespace numira {

struct TPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle in a parent's client coordinates, as left, top, width and height.
struct TBounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
  constexpr bool Contains(int x, int y) const { return x >= left && y >= top && x < Right() && y < Bottom(); }
  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
  // Whether every pixel of `inner` is one of these; an empty one is never inside.
  constexpr bool Contains(const TBounds& inner) const {
    return !IsEmpty() && !inner.IsEmpty() && inner.left >= left && inner.top >= top &&
           inner.Right() <= Right() && inner.Bottom() <= Bottom();
  }
  // Whether the two share at least one pixel.
  constexpr bool Intersects(const TBounds& o) const {
    return !IsEmpty() && !o.IsEmpty() && left < o.Right() && o.left < Right() && top < o.Bottom() &&
           o.top < Bottom();
  }
  constexpr TBounds Translated(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
  // The pixels the two share; empty (zero size) where they share none.
  constexpr TBounds Intersection(const TBounds& o) const {
    const int l = left > o.left ? left : o.left;
    const int t = top > o.top ? top : o.top;
    const int r = Right() < o.Right() ? Right() : o.Right();
    const int b = Bottom() < o.Bottom() ? Bottom() : o.Bottom();
    return {l, t, r > l ? r - l : 0, b > t ? b - t : 0};
  }
  friend constexpr bool operator==(const TBounds&, const TBounds&) = default;
};

}  // namespace numira
