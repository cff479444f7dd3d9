#ifndef GAME_MEMORY_RECT_H_INCLUDED
#define GAME_MEMORY_RECT_H_INCLUDED

//! The game's integer rectangle; every edge is inside it.
class rect
{
public:
	int left = 0;
	int right = 0;
	int top = 0;
	int bottom = 0;

	bool IsPointInside(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
	int Width() const { return right - left; }
	int Height() const { return bottom - top; }
	int CenterX() const { return left + ((right - left) >> 1); }
	int CenterY() const { return top + ((bottom - top) >> 1); }

	//! Note the order: left, top, right, bottom.
	void SetRect(int l, int t, int r, int b)
	{
		left = l;
		top = t;
		right = r;
		bottom = b;
	}
	void SetRectTopLeftWidthHeight(int x, int y, int w, int h)
	{
		left = x;
		right = x + w;
		top = y;
		bottom = y + h;
	}
	void Move(int dx, int dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
	}
	//! True when the two overlap or only touch.
	bool IntersectRect(const rect& other) const
	{
		return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
	}
};

#endif
