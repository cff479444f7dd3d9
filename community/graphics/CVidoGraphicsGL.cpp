#include "community/graphics/CVidoGraphicsGL.h"

#include "community/graphics/CGLImage.h"

#include <GLES/gl.h>

#include <cmath>

namespace vido
{

namespace
{
const GLfixed kOne = 0x10000;
const GLushort kQuadIndices[6] = {0, 3, 2, 0, 2, 1};

inline GLfixed channel(unsigned c)
{
	return static_cast<GLfixed>(static_cast<float>(c) / 255.0f * 65536.0f);
}

void sendColour(unsigned argb)
{
	glColor4x(channel((argb >> 16) & 0xFF), channel((argb >> 8) & 0xFF), channel(argb & 0xFF), channel(argb >> 24));
}

void whiteColour()
{
	glColor4x(kOne, kOne, kOne, kOne);
}

// Source corner given to the destination's top-left, bottom-left, bottom-right
// and top-right corners, by transform code; c0 to c3 are the source's top-left,
// bottom-left, bottom-right and top-right.
const uint8_t kCorners[8][4] = {
	{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}, {2, 1, 0, 3}, {3, 0, 1, 2}, {1, 2, 3, 0}, {0, 3, 2, 1}};
} // namespace

void PerspectiveMatrix(float fovy, float aspect, float zNear, float zFar)
{
	const float f = 1.0f / tanf(fovy * 0.008726646f);
	float m[16] = {0};
	m[0] = f / aspect;
	m[5] = f;
	m[10] = (zFar + zNear) / (zNear - zFar);
	m[11] = -1.0f;
	m[14] = 2.0f * zFar * zNear / (zNear - zFar);
	glMultMatrixf(m);
}

CVidoGraphicsGL::CVidoGraphicsGL() : m_regionCount(0), m_depth(0), m_batch(false)
{
	ResetRegions();
	EnableBatch(false);
}

void CVidoGraphicsGL::SetClip(int x, int y, int width, int height)
{
	m_clipLeft = static_cast<int16_t>(m_originX + x);
	m_clipTop = static_cast<int16_t>(m_originY + y);
	m_clipRight = static_cast<int16_t>(m_clipLeft + width);
	m_clipBottom = static_cast<int16_t>(m_clipTop + height);
}

void CVidoGraphicsGL::ResetClip()
{
	m_clipLeft = 0;
	m_clipTop = 0;
	m_clipRight = 480;
	m_clipBottom = 320;
}

void CVidoGraphicsGL::DrawRegion(CVidoImage* image, int sx, int sy, int width, int height, int transform, int x,
	int y, unsigned palette)
{
	// a null image or a code outside the table has nothing to draw
	if (!image || transform < 0 || transform > 7)
		return;
	if (ClipRegion(sx, sy, width, height, transform, x, y))
		DrawRegion_NoClip_NoTranslat(image, sx, sy, width, height, transform, x, y, palette);
}

void CVidoGraphicsGL::DrawQuad(const GLTvec3D* corners, const GLTvertexUV* coordinates)
{
	glVertexPointer(3, GL_FIXED, 0, corners);
	glTexCoordPointer(2, GL_FIXED, 0, coordinates);
	glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuadIndices);
}

void CVidoGraphicsGL::DrawRegion_NoClip_NoTranslat(CVidoImage* image, int sx, int sy, int w, int h, int transform,
	int x, int y, unsigned palette)
{
	if (!image || transform < 0 || transform > 7)
		return;
	const float W = static_cast<float>(image->GetWidth());
	const float H = static_cast<float>(image->GetHeight());
	// an image without size (an empty placeholder) has nothing to sample
	if (W <= 0 || H <= 0)
		return;
	auto u = [W](int px) { return static_cast<GLfixed>(static_cast<float>(px) / W * 65536.0f); };
	auto t = [H](int py) { return static_cast<GLfixed>((H - static_cast<float>(py)) / H * 65536.0f); };
	const GLTvertexUV c[4] = {{u(sx), t(sy)}, {u(sx), t(sy + h)}, {u(sx + w), t(sy + h)}, {u(sx + w), t(sy)}};
	GLTvertexUV coordinates[4];
	for (int i = 0; i < 4; ++i)
		coordinates[i] = c[kCorners[transform][i]];

	const bool swapped = transform >= 4;
	const int D = swapped ? h : w;
	const int E = swapped ? w : h;
	GLTvec3D corners[4] = {GLTvec3D(x * kOne, y * kOne, m_depth), GLTvec3D(x * kOne, (y + E) * kOne, m_depth),
		GLTvec3D((x + D) * kOne, (y + E) * kOne, m_depth), GLTvec3D((x + D) * kOne, y * kOne, m_depth)};

	if (!m_tint)
		m_colour = 0xFFFFFFFFu;
	const unsigned texture = static_cast<CGLImage*>(image)->GLName();
	if (m_batch)
	{
		m_depth += 256;
		AddRegion(static_cast<int>(texture), static_cast<int>(m_colour), corners, coordinates);
		return;
	}

	glEnable(GL_TEXTURE_2D);
	glEnable(GL_BLEND);
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	sendColour(m_colour);
	DrawQuad(corners, coordinates);

	if (m_shadow)
	{
		const int half = E / 2;
		const GLTvec3D mirrored[4] = {GLTvec3D(x * kOne, (y + E + half) * kOne, m_depth),
			GLTvec3D(x * kOne, (y + E) * kOne, m_depth), GLTvec3D((x + D) * kOne, (y + E) * kOne, m_depth),
			GLTvec3D((x + D) * kOne, (y + E + half) * kOne, m_depth)};
		const unsigned a = m_colour >> 24;
		glColor4x(channel((m_colour >> 16) & 0xFF), channel((m_colour >> 8) & 0xFF), channel(m_colour & 0xFF),
			static_cast<GLfixed>(static_cast<float>(a) / 255.0f / 4 * 65536.0f));
		DrawQuad(mirrored, coordinates);
	}
	whiteColour();
}

void CVidoGraphicsGL::ResetRegions()
{
	m_regionCount = 0;
	for (int q = 0; q < TexRegions::MAX_QUADS; ++q)
	{
		uint16_t* i = m_indices + q * 6;
		i[0] = static_cast<uint16_t>(4 * q);
		i[1] = static_cast<uint16_t>(4 * q + 3);
		i[2] = static_cast<uint16_t>(4 * q + 2);
		i[3] = static_cast<uint16_t>(4 * q);
		i[4] = static_cast<uint16_t>(4 * q + 2);
		i[5] = static_cast<uint16_t>(4 * q + 1);
	}
}

void CVidoGraphicsGL::AddRegion(int texture, int colour, GLTvec3D* vertices, GLTvertexUV* coordinates)
{
	int i = 0;
	while (i < m_regionCount &&
		!(m_regions[i].texture == static_cast<int16_t>(texture) && m_regions[i].colour == static_cast<unsigned>(colour)))
		++i;
	// 32 regions of 512 quads: when the quad has no room, what is queued is drawn first
	if (i == MAX_REGIONS || (i < m_regionCount && m_regions[i].quadCount == TexRegions::MAX_QUADS))
	{
		RenderRegions();
		m_regionCount = 0;
		i = 0;
	}
	if (i == m_regionCount)
	{
		m_regions[i].texture = static_cast<int16_t>(texture);
		m_regions[i].colour = static_cast<unsigned>(colour);
		m_regions[i].quadCount = 0;
		++m_regionCount;
	}
	TexRegions& r = m_regions[i];
	const int q = r.quadCount;
	for (int k = 0; k < 4; ++k)
	{
		r.vertices[4 * q + k] = vertices[k];
		r.coordinates[4 * q + k] = coordinates[k];
	}
	++r.quadCount;
}

void CVidoGraphicsGL::RenderRegions()
{
	for (int i = 0; i < m_regionCount; ++i)
	{
		const TexRegions& r = m_regions[i];
		glEnable(GL_TEXTURE_2D);
		glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(static_cast<uint16_t>(r.texture)));
		glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
		glEnableClientState(GL_VERTEX_ARRAY);
		glVertexPointer(3, GL_FIXED, 0, r.vertices);
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		glTexCoordPointer(2, GL_FIXED, 0, r.coordinates);
		sendColour(r.colour);
		glDrawElements(GL_TRIANGLES, r.quadCount * 6, GL_UNSIGNED_SHORT, m_indices);
		whiteColour();
	}
}

void CVidoGraphicsGL::FillRect(int x, int y, int w, int h)
{
	x = ToRawX(x);
	y = ToRawY(y);
	if (x < m_clipLeft)
	{
		w += x - m_clipLeft;
		x = m_clipLeft;
	}
	if (w <= 0)
		return;
	if (x + w > m_clipRight)
		w = m_clipRight - x;
	if (w <= 0)
		return;
	if (y < m_clipTop)
	{
		h += y - m_clipTop;
		y = m_clipTop;
	}
	if (h <= 0)
		return;
	if (y + h > m_clipBottom)
		h = m_clipBottom - y;
	if (h <= 0)
		return;
	const GLTvec3D corners[4] = {GLTvec3D(x * kOne, y * kOne, m_depth), GLTvec3D(x * kOne, (y + h) * kOne, m_depth),
		GLTvec3D((x + w) * kOne, (y + h) * kOne, m_depth), GLTvec3D((x + w) * kOne, y * kOne, m_depth)};
	if (m_batch)
		m_depth += 256;
	glPushMatrix();
	glTranslatex(0, 0, 0);
	glScalex(kOne, kOne, kOne);
	glDisable(GL_TEXTURE_2D);
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(3, GL_FIXED, 0, corners);
	sendColour(m_colour);
	glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuadIndices);
	whiteColour();
	glPopMatrix();
}

void CVidoGraphicsGL::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
	const GLfixed v[6] = {x1 * kOne, y1 * kOne, x2 * kOne, y2 * kOne, x3 * kOne, y3 * kOne};
	static const GLushort kIndices[3] = {0, 1, 2};
	glDisable(GL_TEXTURE_2D);
	glPushMatrix();
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(2, GL_FIXED, 0, v);
	sendColour(m_colour);
	glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, kIndices);
	whiteColour();
	glPopMatrix();
}

void CVidoGraphicsGL::DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2)
{
	const GLfixed v[6] = {(2 * x1 + 1) * 32768, (2 * y1 + 1) * 32768, m_depth, (2 * x2 + 1) * 32768,
		(2 * y2 + 1) * 32768, m_depth};
	if (m_batch)
		m_depth += 256;
	glDisable(GL_TEXTURE_2D);
	glPushMatrix();
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(3, GL_FIXED, 0, v);
	sendColour(m_colour);
	glDrawArrays(GL_LINES, 0, 2);
	whiteColour();
	glPopMatrix();
}

void CVidoGraphicsGL::BeginDraw2D(int width, int height)
{
	m_depth = 0;
	m_regionCount = 0;
	if (m_batch)
		glEnable(GL_DEPTH_TEST);
	else
		glDisable(GL_DEPTH_TEST);
	glClear(GL_DEPTH_BUFFER_BIT);
	m_colour = 0xFFFFFFFFu;
	glDisable(GL_CULL_FACE);
	glDisable(GL_ALPHA_TEST);
	glEnable(GL_TEXTURE_2D);
	glEnable(GL_BLEND);
	glClear(GL_DEPTH_BUFFER_BIT);
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	glViewport(0, 0, width, height);
	glOrthox(0, width * kOne, height * kOne, 0, -100 * kOne, 100 * kOne);
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	whiteColour();
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glLoadIdentity();
	glTranslatex(width * kOne, 0, 0);
	glRotatex(90 * kOne, 0, 0, kOne);
}

void CVidoGraphicsGL::EndDraw2D()
{
	RenderRegions();
	glFlush();
	glMatrixMode(GL_MODELVIEW);
	glPopMatrix();
	glMatrixMode(GL_PROJECTION);
	glPopMatrix();
}

void CVidoGraphicsGL::BeginScale(float sx, float sy, int cx, int cy)
{
	EndDraw2D();
	BeginDraw2D(320, 480);
	const int tx = static_cast<int>(cx * (1 - sx));
	const int ty = static_cast<int>(cy * (1 - sy));
	glTranslatef(static_cast<float>(tx), static_cast<float>(ty), 0);
	glScalef(sx, sy, 1);
	SaveClip();
	// a scale of 0 (a picture popping in starts there) shows nothing: no clip to divide out
	if (sx == 0 || sy == 0)
	{
		SetClip(0, 0, 0, 0);
		return;
	}
	SetClip(static_cast<int>((m_clipLeft - tx) / sx), static_cast<int>((m_clipTop - ty) / sy),
		static_cast<int>((m_clipRight - m_clipLeft) / sx), static_cast<int>((m_clipBottom - m_clipTop) / sy));
}

void CVidoGraphicsGL::EndScale()
{
	EndDraw2D();
	BeginDraw2D(320, 480);
	glScalef(1, 1, 1);
	SetClip(m_savedLeft, m_savedTop, m_savedRight - m_savedLeft, m_savedBottom - m_savedTop);
}

void CVidoGraphicsGL::BeginScaleIn3D(float sx, float sy, int cx, int cy)
{
	m_scaleX = sx;
	m_scaleY = sy;
	m_scaleOffsetX = cx * (1 - sx);
	m_scaleOffsetY = cy * (1 - sy);
	glTranslatef(m_scaleOffsetX, m_scaleOffsetY, 0);
	glScalef(sx, sy, 1);
	SaveClip();
	SetClip(static_cast<int>((m_clipLeft - m_scaleOffsetX) / sx), static_cast<int>((m_clipTop - m_scaleOffsetY) / sy),
		static_cast<int>((m_clipRight - m_clipLeft) / sx), static_cast<int>((m_clipBottom - m_clipTop) / sy));
}

void CVidoGraphicsGL::EndScaleIn3D()
{
	glScalef(1 / m_scaleX, 1 / m_scaleY, 1);
	glTranslatef(-m_scaleOffsetX, -m_scaleOffsetY, 0);
	SetClip(m_savedLeft, m_savedTop, m_savedRight - m_savedLeft, m_savedBottom - m_savedTop);
}

void CVidoGraphicsGL::BeginRotate(float degrees, int cx, int cy)
{
	glPushMatrix();
	glTranslatef(static_cast<float>(cx), static_cast<float>(cy), 0);
	glRotatef(degrees, 0, 0, 1);
	glTranslatef(static_cast<float>(-cx), static_cast<float>(-cy), 0);
}

void CVidoGraphicsGL::EndRotate()
{
	glPopMatrix();
}

void CVidoGraphicsGL::BeginDraw3D()
{
	EndDraw2D();
	EnableBatch(false);
	glDisable(GL_DEPTH_TEST);
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	PerspectiveMatrix(60, 0.6666667f, 0, 1000);
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	glLoadIdentity();
	glRotatef(-90, 0, 0, 1);
	glRotatef(180, 1, 0, 0);
}

void CVidoGraphicsGL::EndDraw3D()
{
	EndDraw2D();
	BeginDraw2D(320, 480);
}

} // namespace vido
