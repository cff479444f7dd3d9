#include "community/graphics/CVidoGraphics.h"

#include "community/graphics/CVidoImage.h"

namespace vido
{

namespace
{
template <typename T>
int regionOf(T x, T y, int width, int height)
{
	int code = 0;
	if (y < 0)
		code = 1;
	else if (y >= height)
		code = 2;
	if (x >= width)
		code += 4;
	else if (x < 0)
		code += 8;
	return code;
}

// a * b / c truncated toward zero, exactly: end points relative to the clip lie
// within 2^33 of each other, so the product reaches 2^66 and needs 128 bits; the
// quotient lies between the two end points and fits 64 bits again
int64_t mulDiv(int64_t a, int64_t b, int64_t c)
{
	__extension__ typedef __int128 wide;
	return static_cast<int64_t>(static_cast<wide>(a) * b / c);
}
} // namespace

int findRegion(int x, int y, int width, int height)
{
	return regionOf(x, y, width, height);
}

bool ClipLine(int* rect, int* line)
{
	const int left = rect[0], top = rect[1], width = rect[2], height = rect[3];
	// 64-bit, so that far-off end points cannot overflow the differences
	int64_t x1 = int64_t(line[0]) - left, y1 = int64_t(line[1]) - top;
	int64_t x2 = int64_t(line[2]) - left, y2 = int64_t(line[3]) - top;
	auto region = [&](int64_t x, int64_t y) { return regionOf(x, y, width, height); };
	int c1 = region(x1, y1), c2 = region(x2, y2);
	for (;;)
	{
		if ((c1 | c2) == 0)
			break;
		if (c1 & c2)
			return false;
		const int c = c1 ? c1 : c2;
		int64_t nx, ny;
		if (c & 1)
		{
			nx = x1 - mulDiv(x2 - x1, y1, y2 - y1);
			ny = 0;
		}
		else if (c & 2)
		{
			nx = x1 + mulDiv(x2 - x1, height - y1, y2 - y1);
			ny = height - 1;
		}
		else if (c & 4)
		{
			ny = y1 + mulDiv(y2 - y1, width - x1, x2 - x1);
			nx = width - 1;
		}
		else
		{
			ny = y1 - mulDiv(y2 - y1, x1, x2 - x1);
			nx = 0;
		}
		if (c == c1)
		{
			x1 = nx;
			y1 = ny;
			c1 = region(x1, y1);
		}
		else
		{
			x2 = nx;
			y2 = ny;
			c2 = region(x2, y2);
		}
	}
	line[0] = static_cast<int>(x1 + left);
	line[1] = static_cast<int>(y1 + top);
	line[2] = static_cast<int>(x2 + left);
	line[3] = static_cast<int>(y2 + top);
	return true;
}

CVidoGraphics::CVidoGraphics()
	: m_clipLeft(0), m_clipTop(0), m_clipRight(0), m_clipBottom(0), m_savedLeft(0), m_savedTop(0), m_savedRight(0),
	  m_savedBottom(0), m_originX(0), m_originY(0), m_scaleX(1.f), m_scaleY(1.f), m_scaleOffsetX(0.f),
	  m_scaleOffsetY(0.f), m_colour(0xFF000000u), m_image(nullptr), m_tint(false), m_shadow(false)
{
}

int CVidoGraphics::TransformToFlag(int code)
{
	static const uint8_t kFlags[8] = {0, 2, 1, 3, 6, 4, 7, 5};
	return code >= 0 && code < 8 ? kFlags[code] : 0;
}

void CVidoGraphics::SetClip(int x, int y, int width, int height)
{
	m_clipLeft = static_cast<int16_t>(m_originX + x);
	m_clipTop = static_cast<int16_t>(m_originY + y);
	m_clipRight = static_cast<int16_t>(m_clipLeft + width);
	m_clipBottom = static_cast<int16_t>(m_clipTop + height);
	if (m_clipLeft < 0)
		m_clipLeft = 0;
	if (m_clipTop < 0)
		m_clipTop = 0;
	if (m_image)
	{
		if (m_clipRight > m_image->GetWidth())
			m_clipRight = static_cast<int16_t>(m_image->GetWidth());
		if (m_clipBottom > m_image->GetHeight())
			m_clipBottom = static_cast<int16_t>(m_image->GetHeight());
	}
}

void CVidoGraphics::ResetClip()
{
	m_clipLeft = m_clipTop = 0;
	m_clipRight = static_cast<int16_t>(m_image ? m_image->GetWidth() : 0);
	m_clipBottom = static_cast<int16_t>(m_image ? m_image->GetHeight() : 0);
}

void CVidoGraphics::SaveClip()
{
	m_savedLeft = m_clipLeft;
	m_savedTop = m_clipTop;
	m_savedRight = m_clipRight;
	m_savedBottom = m_clipBottom;
}

void CVidoGraphics::LoadClip()
{
	SetClip(m_savedLeft, m_savedTop, m_savedRight - m_savedLeft, m_savedBottom - m_savedTop);
}

void CVidoGraphics::SetImage(CVidoMutableImage* image)
{
	m_image = image;
	m_originX = m_originY = 0;
	ResetClip();
}

bool CVidoGraphics::ClipRegion(int& sx, int& sy, int& w, int& h, int transform, int& x, int& y) const
{
	const int f = TransformToFlag(transform);
	const int left = m_clipLeft, top = m_clipTop, right = m_clipRight, bottom = m_clipBottom;
	int d;
	if (!(f & 4))
	{
		d = left - x;
		if (d > 0)
		{
			if (!(f & 1))
				sx += d;
			w -= d;
			x = left;
		}
		d = x + w - right;
		if (d > 0)
		{
			if (f & 1)
				sx += d;
			w -= d;
		}
		d = top - y;
		if (d > 0)
		{
			if (!(f & 2))
				sy += d;
			h -= d;
			y = top;
		}
		d = y + h - bottom;
		if (d > 0)
		{
			if (f & 2)
				sy += d;
			h -= d;
		}
	}
	else
	{
		// With swapped axes the destination is h across and w down. The source
		// end given up at each edge is the one the corner table shows there: the
		// left edge shows the first source row unless mirrored along y, the top
		// edge the last source column unless mirrored along x.
		d = left - x;
		if (d > 0)
		{
			if (!(f & 2))
				sy += d;
			h -= d;
			x = left;
		}
		d = x + h - right;
		if (d > 0)
		{
			if (f & 2)
				sy += d;
			h -= d;
		}
		d = top - y;
		if (d > 0)
		{
			if (f & 1)
				sx += d;
			w -= d;
			y = top;
		}
		d = y + w - bottom;
		if (d > 0)
		{
			if (!(f & 1))
				sx += d;
			w -= d;
		}
	}
	return w >= 1 && h >= 1;
}

void CVidoGraphics::DrawRegion(CVidoImage* image, int sx, int sy, int width, int height, int transform, int x, int y,
	unsigned palette)
{
	// a null image or a code outside the table has nothing to draw
	if (!image || transform < 0 || transform > 7)
		return;
	x += m_originX;
	y += m_originY;
	if (ClipRegion(sx, sy, width, height, transform, x, y))
		DrawRegion_NoClip_NoTranslat(image, sx, sy, width, height, transform, x, y, palette);
}

void CVidoGraphics::DrawImage(CVidoImage* image, int x, int y, int anchor)
{
	if (!image)
		return;
	const int w = image->GetWidth(), h = image->GetHeight();
	if (anchor & ANCHOR_HCENTER)
		x -= w >> 1;
	else if (anchor & ANCHOR_RIGHT)
		x -= w;
	if (anchor & ANCHOR_VCENTER)
		y -= h >> 1;
	else if (anchor & ANCHOR_BOTTOM)
		y -= h;
	DrawRegion(image, 0, 0, w, h, 0, x, y, 0);
}

void CVidoGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
	int rect[4] = {m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop};
	int line[4] = {x1 + m_originX, y1 + m_originY, x2 + m_originX, y2 + m_originY};
	if (ClipLine(rect, line))
		DrawLine_NoClip_NoTranslat(line[0], line[1], line[2], line[3]);
}

void CVidoGraphics::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {}

void CVidoGraphics::DrawRect(int x, int y, int width, int height)
{
	DrawLine(x, y, x + width, y);
	DrawLine(x, y + height, x + width, y + height);
	DrawLine(x, y, x, y + height);
	DrawLine(x + width, y, x + width, y + height);
}

void CVidoGraphics::DrawRoundRect(int x, int y, int w, int h, int rx, int ry)
{
	DrawLine(x + rx, y, x + w - rx, y);
	DrawLine(x + rx, y + h, x + w - rx, y + h);
	DrawLine(x, y + ry, x, y + h - ry);
	DrawLine(x + w, y + ry, x + w, y + h - ry);
	const int16_t keep[4] = {m_clipLeft, m_clipTop, m_clipRight, m_clipBottom};
	SetClip(x, y, rx + 1, rx + 1);
	DrawCircle(x + rx, y + rx, rx);
	SetClip(x + w - rx, y, rx + 1, rx + 1);
	DrawCircle(x + w - rx, y + rx, rx);
	SetClip(x, y + h - rx, rx + 1, rx + 1);
	DrawCircle(x + rx, y + h - rx, rx);
	SetClip(x + w - rx, y + h - rx, rx + 1, rx + 1);
	DrawCircle(x + w - rx, y + h - rx, rx);
	m_clipLeft = keep[0];
	m_clipTop = keep[1];
	m_clipRight = keep[2];
	m_clipBottom = keep[3];
}

} // namespace vido
