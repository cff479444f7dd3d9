#ifndef VIDO_GRAPHICS_CVIDO_GRAPHICS_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_GRAPHICS_H_INCLUDED

// The community UI's drawing context: clip rectangle (with one saved copy),
// origin offset, current 0xAARRGGBB colour, tint and reflection switches and a
// target image, and every drawing operation. The operations that are the same
// for every context live here: clip bookkeeping, colours, anchored images,
// region clipping under the eight transform codes, line clipping, outlines.
// Coordinates are pixels of the 480 x 320 landscape page, y downwards.

#include <cstdint>

namespace vido
{

class CFMath;
class CVidoImage;
class CVidoMutableImage;

//! Rectangle {left, top, width, height}, line {x1, y1, x2, y2} rewritten in
//! place; false when nothing of the line lies inside.
bool ClipLine(int* rect, int* line);
//! 1 above, 2 below, plus 4 right of or 8 left of a width x height rectangle at the origin.
int findRegion(int x, int y, int width, int height);

class CVidoGraphics
{
public:
	//! Anchors of DrawImage.
	enum
	{
		ANCHOR_HCENTER = 1,
		ANCHOR_VCENTER = 2,
		ANCHOR_RIGHT = 8,
		ANCHOR_BOTTOM = 32
	};

	struct Vertex2D
	{
		int x, y, u, v;
	};
	//! One row of a span table: its x range and the texture coordinates (20.12) at both ends.
	struct SpanT
	{
		int16_t xMin, xMax;
		int32_t uMin, uMax, vMin, vMax;
	};
	//! The rows of a polygon between its top and bottom row (exclusive), edge by edge.
	struct CSpanGenerator
	{
		enum
		{
			ROWS = 320
		};
		int top, bottom, clipTop, clipBottom;
		SpanT rows[ROWS];
		//! False unless the clipped range holds 1 to 319 rows; the rows are emptied.
		bool Prepare(int yMin, int yMax, int clipTop, int clipBottom);
		void EmitEdge(const Vertex2D* a, const Vertex2D* b);
		//! The same walk; a row's new end also takes the upper vertex's texture coordinates.
		void EmitEdgeT(const Vertex2D* a, const Vertex2D* b);

	private:
		template <bool Textured> void Emit(const Vertex2D* a, const Vertex2D* b);
	};

	CVidoGraphics();
	virtual ~CVidoGraphics() {}

	virtual void SetClip(int x, int y, int width, int height);
	virtual void ResetClip();
	virtual void SaveClip();
	virtual void LoadClip();
	virtual int ToNativeColor(unsigned colour) = 0;
	virtual int ToRGB24Color(unsigned colour) = 0;
	virtual void SetPixel(int x, int y, unsigned colour) = 0;
	//! A region of an image under a transform code 0 to 7, clipped; nothing for a
	//! null image or another code.
	virtual void DrawRegion(CVidoImage* image, int sx, int sy, int width, int height, int transform, int x, int y,
		unsigned palette);
	virtual void DrawImage(CVidoImage* image, int x, int y, int anchor);
	virtual void DrawRegion_NoClip_NoTranslat(CVidoImage* image, int sx, int sy, int width, int height,
		int transform, int x, int y, unsigned palette) = 0;
	virtual void FillRect(int x, int y, int width, int height) = 0;
	virtual void DrawArc(int a, int b, int c, int d) = 0;
	virtual void DrawLine(int x1, int y1, int x2, int y2);
	virtual void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) = 0;
	virtual void DrawCircle(int cx, int cy, int radius) = 0;
	virtual void FillCircle(int cx, int cy, int radius) = 0;
	virtual void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3);
	virtual void BeginDraw2D(int width, int height) {}
	virtual void EndDraw2D() {}
	virtual void BeginScale(float sx, float sy, int cx, int cy) {}
	virtual void EndScale() {}
	virtual void BeginScaleIn3D(float sx, float sy, int cx, int cy) {}
	virtual void EndScaleIn3D() {}
	virtual void EnableBatch(bool on) {}
	virtual void BeginDraw3D() {}
	virtual void EndDraw3D() {}
	virtual void BeginRotate(float degrees, int cx, int cy) {}
	virtual void EndRotate() {}
	virtual void FillHLineT(int u, int du, int v, int dv, CVidoImage* texture, void* row, int x, int count,
		unsigned palette) = 0;

	void SetARGBColor(unsigned argb) { m_colour = argb; }
	//! Keeps the alpha byte; bits of the argument's top byte are ORed into it.
	void SetColor(unsigned rgb) { m_colour = (m_colour & 0xFF000000u) | rgb; }
	void SetOpacity(unsigned alpha) { m_colour = (alpha << 24) | (m_colour & 0x00FFFFFFu); }
	unsigned GetColor() const { return m_colour; }
	void EnableTextureBlend(bool on) { m_tint = on; }
	void EnableShadow(bool on) { m_shadow = on; }
	void SetImage(CVidoMutableImage* image);
	CVidoImage* GetImage() const { return m_image; }
	int ToRawX(int x) const { return x + m_originX; }
	int ToRawY(int y) const { return y + m_originY; }
	int GetClipX() const { return m_clipLeft - m_originX; }
	int GetClipY() const { return m_clipTop - m_originY; }
	int GetClipHeight() const { return m_clipBottom - m_clipTop; }
	void DrawRect(int x, int y, int width, int height);
	//! One row of a span table drawn through FillHLineT into the target image.
	void DrawSpanT(int y, SpanT* span, CVidoImage* texture, unsigned palette, CFMath* math);
	//! The span table of a textured triangle or quadrangle (nothing is drawn).
	void DrawPoly3T(Vertex2D* v, CVidoImage* texture, unsigned palette);
	void DrawPoly4T(Vertex2D* v, CVidoImage* texture, unsigned palette);
	//! A region scaled to dw x dh and turned by angle about (cx, cy): the corners
	//! go to DrawPoly4T.
	void DrawRegion(CVidoImage* image, int sx, int sy, int width, int height, int transform, int x, int y, int dw,
		int dh, int cx, int cy, int angle, unsigned palette);
	void DrawRoundRect(int x, int y, int width, int height, int rx, int ry);

	//! Flag bits of a transform code: 1 mirror along x, 2 mirror along y, 4 swap axes.
	static int TransformToFlag(int code);

protected:
	//! The region clip against the clip rectangle; false when nothing is left.
	bool ClipRegion(int& sx, int& sy, int& width, int& height, int transform, int& x, int& y) const;

	int16_t m_clipLeft, m_clipTop, m_clipRight, m_clipBottom;
	int16_t m_savedLeft, m_savedTop, m_savedRight, m_savedBottom;
	int16_t m_originX, m_originY;
	float m_scaleX, m_scaleY, m_scaleOffsetX, m_scaleOffsetY;
	unsigned m_colour;
	CVidoImage* m_image;
	bool m_tint;
	bool m_shadow;

private:
	CVidoGraphics(const CVidoGraphics&) = delete;
	CVidoGraphics& operator=(const CVidoGraphics&) = delete;
};

} // namespace vido

#endif
