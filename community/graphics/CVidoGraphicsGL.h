#ifndef VIDO_GRAPHICS_CVIDO_GRAPHICS_GL_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_GRAPHICS_GL_H_INCLUDED

// The community UI's drawing context on OpenGL ES 1.1: a 2D pass that maps the
// 480 x 320 landscape page onto the 320 x 480 portrait framebuffer, texture
// regions under the eight transform codes (tinted or white, with an optional
// reflection), filled rectangles and triangles, one-pixel lines, and brackets
// that scale, rotate or lay the page into a 3D perspective. Quads can be
// batched in 32 regions keyed by texture and colour, drawn at the end of the pass.

#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/GLTMath.h"

namespace vido
{

struct TexRegions
{
	enum
	{
		MAX_QUADS = 512
	};
	GLTvec3D vertices[MAX_QUADS * 4];
	GLTvertexUV coordinates[MAX_QUADS * 4];
	int16_t texture;
	int16_t quadCount;
	unsigned colour;
};

//! Multiplies the current GL matrix by a perspective projection (column-major floats).
void PerspectiveMatrix(float fovy, float aspect, float zNear, float zFar);

class CVidoGraphicsGL : public CVidoGraphics
{
public:
	enum
	{
		MAX_REGIONS = 32
	};

	CVidoGraphicsGL();
	~CVidoGraphicsGL() override {}

	void SetClip(int x, int y, int width, int height) override;
	void ResetClip() override;
	int ToNativeColor(unsigned colour) override { return 0; }
	int ToRGB24Color(unsigned colour) override { return 0; }
	void SetPixel(int x, int y, unsigned colour) override {}
	void DrawRegion(CVidoImage* image, int sx, int sy, int width, int height, int transform, int x, int y,
		unsigned palette) override;
	void DrawRegion_NoClip_NoTranslat(CVidoImage* image, int sx, int sy, int width, int height, int transform, int x,
		int y, unsigned palette) override;
	void FillRect(int x, int y, int width, int height) override;
	void DrawArc(int a, int b, int c, int d) override {}
	void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override;
	void DrawCircle(int cx, int cy, int radius) override {}
	void FillCircle(int cx, int cy, int radius) override {}
	void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) override;
	void BeginDraw2D(int width, int height) override;
	void EndDraw2D() override;
	void BeginScale(float sx, float sy, int cx, int cy) override;
	void EndScale() override;
	void BeginScaleIn3D(float sx, float sy, int cx, int cy) override;
	void EndScaleIn3D() override;
	void EnableBatch(bool on) override { m_batch = on; }
	void BeginDraw3D() override;
	void EndDraw3D() override;
	void BeginRotate(float degrees, int cx, int cy) override;
	void EndRotate() override;
	void FillHLineT(int u, int du, int v, int dv, CVidoImage* texture, void* row, int x, int count,
		unsigned palette) override
	{
	}

	void ResetRegions();
	//! Queues one quad (four corners and coordinates) under its texture and
	//! colour; full regions are drawn and emptied first.
	void AddRegion(int texture, int colour, GLTvec3D* vertices, GLTvertexUV* coordinates);
	void RenderRegions();

	bool IsBatchEnabled() const { return m_batch; }
	int GetRegionCount() const { return m_regionCount; }

private:
	void DrawQuad(const GLTvec3D* corners, const GLTvertexUV* coordinates);

	TexRegions m_regions[MAX_REGIONS];
	int m_regionCount;
	uint16_t m_indices[TexRegions::MAX_QUADS * 6];
	int m_depth;
	bool m_batch;
};

} // namespace vido

#endif
