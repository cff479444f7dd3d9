#include "engine/mesh/CGeometryCreator.h"

#include "engine/core/ruvMemory.h"
#include "engine/image/CImage.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>
#include <cstdio>

namespace ruv
{
namespace scene
{

namespace
{
typedef core::vector3d<f32> vec3;

//! Vertices a buffer with 16-bit indices can address.
const u64 MAX_VERTICES = 65536;
const f32 PI_F = 3.1415927f;
const f32 TWO_PI_F = 6.2831855f;

const video::SColor WHITE(255, 255, 255, 255);

//! Shrinks a grid of a by b vertices, keeping its shape roughly and each side at least
//! lowest, until it fits 16-bit indices. Returns false when it already fitted.
bool fitGrid(u64& a, u64& b, u64 lowest)
{
	if (a <= MAX_VERTICES && b <= MAX_VERTICES && a * b <= MAX_VERTICES)
		return false;
	const f64 f = std::sqrt((f64)MAX_VERTICES / ((f64)a * (f64)b));
	u64 nb = (u64)((f64)b * f);
	if (nb < lowest)
		nb = lowest;
	if (nb > b)
		nb = b;
	u64 na = MAX_VERTICES / nb;
	if (na > a)
		na = a;
	if (na < lowest)
	{
		na = lowest;
		nb = MAX_VERTICES / lowest;
	}
	a = na;
	b = nb;
	return true;
}

//! Gives every vertex of each triangle the triangle's face normal, so a shared vertex keeps
//! the normal of the last triangle that uses it.
void setFaceNormals(SMeshBuffer* buffer)
{
	video::S3DVertex* v = buffer->Vertices.pointer();
	const u16* idx = buffer->Indices.const_pointer();
	for (u32 i = 0; i + 2 < buffer->Indices.size(); i += 3)
	{
		video::S3DVertex& a = v[idx[i]];
		video::S3DVertex& bv = v[idx[i + 1]];
		video::S3DVertex& cv = v[idx[i + 2]];
		const vec3 b = bv.Pos - a.Pos;
		const vec3 c = cv.Pos - a.Pos;
		vec3 n(b.Z * c.Y - b.Y * c.Z, b.X * c.Z - b.Z * c.X, b.Y * c.X - b.X * c.Y);
		n.normalize();
		a.Normal = n;
		bv.Normal = n;
		cv.Normal = n;
	}
}

//! The common end of every builder: the mesh takes the buffer and the union of the boxes.
SMesh* finish(SMeshBuffer* buffer, bool recalculateBox = true)
{
	if (recalculateBox)
		buffer->recalculateBoundingBox();
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	mesh->addMeshBuffer(buffer);
	mesh->recalculateBoundingBox();
	buffer->drop();
	return mesh;
}

void pushTriangle(SMeshBuffer* b, u32 i0, u32 i1, u32 i2)
{
	b->Indices.push_back((u16)i0);
	b->Indices.push_back((u16)i1);
	b->Indices.push_back((u16)i2);
}

//! Clamps a tessellation to 1..maxT, which keeps the loops finite and the indices in range.
u32 clampTesselation(u32 t, u32 maxT)
{
	if (t >= 1 && t <= maxT)
		return t;
	os::Printer::log("Tessellation out of range, clamped", ELL_WARNING);
	return t < 1 ? 1 : maxT;
}

// The cone's vertex count 2t + 2 and the closed cylinder's 4t + 2 must stay addressable.
const u32 MAX_CONE_TESSELATION = 32767;
const u32 MAX_CYLINDER_TESSELATION = 16383;

SMesh* buildCone(f32 radius, f32 length, u32 t, const video::SColor& colorTop, const video::SColor& colorBottom,
                 f32 oblique)
{
	t = clampTesselation(t, MAX_CONE_TESSELATION);
	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	buffer->Vertices.reallocate(2 * t + 2);
	buffer->Indices.reallocate(12 * t);
	const f32 step = TWO_PI_F / (f32)t;
	const f32 half = step * 0.5f;

	for (u32 i = 0; i != t; ++i)
	{
		const f32 g = (f32)i * step;
		const f32 angles[2] = {g, g + half};
		for (u32 k = 0; k < 2; ++k)
		{
			video::S3DVertex v;
			v.Pos.set(radius * cosf(angles[k]), 0.f, radius * sinf(angles[k]));
			v.Normal = v.Pos;
			v.Normal.normalize();
			v.Color = colorTop;
			v.TCoords.set(0.f, 0.f);
			buffer->Vertices.push_back(v);
		}
	}

	const u32 apex = 2 * t;
	buffer->Vertices.push_back(video::S3DVertex(oblique, length, 0.f, 0.f, 1.f, 0.f, colorTop, 0.f, 0.f));
	const u32 w = 2 * t - 1;
	for (u32 i = 0; i != w; ++i)
		pushTriangle(buffer, i, apex, i + 1);
	pushTriangle(buffer, w, apex, 0);

	const u32 centre = 2 * t + 1;
	buffer->Vertices.push_back(video::S3DVertex(0.f, 0.f, 0.f, 0.f, -1.f, 0.f, colorBottom, 0.f, 0.f));
	for (u32 i = 0; i != w; ++i)
		pushTriangle(buffer, centre, i, i + 1);
	pushTriangle(buffer, centre, w, 0);

	return finish(buffer);
}

SMesh* buildCylinder(f32 radius, f32 length, u32 t, const video::SColor& color, bool closeTop, f32 oblique)
{
	t = clampTesselation(t, MAX_CYLINDER_TESSELATION);
	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	buffer->Vertices.reallocate(closeTop ? 4 * t + 2 : 4 * t + 1);
	buffer->Indices.reallocate(closeTop ? 24 * t : 18 * t);

	const f32 rec = 1.f / (f32)t;
	const f32 step = rec * TWO_PI_F;
	const f32 half = step * 0.5f;
	const f32 recHalf = rec * 0.5f;

	f32 u0 = 0.f;
	for (u32 i = 0; i != t; ++i)
	{
		const f32 g = (f32)i * step;
		const f32 angles[2] = {g, g + half};
		const f32 us[2] = {u0, u0 + recHalf};
		for (u32 k = 0; k < 2; ++k)
		{
			video::S3DVertex bottom;
			bottom.Pos.set(radius * cosf(angles[k]), 0.f, radius * sinf(angles[k]));
			bottom.Normal = bottom.Pos;
			bottom.Normal.normalize();
			bottom.Color = color;
			bottom.TCoords.set(us[k], 0.f);
			buffer->Vertices.push_back(bottom);

			video::S3DVertex top = bottom;
			top.Pos.X += oblique;
			top.Pos.Y = length;
			top.Normal = top.Pos;
			top.Normal.normalize();
			top.TCoords.set(us[k], 1.f);
			buffer->Vertices.push_back(top);
		}
		u0 += rec;
	}

	const u32 w = 4 * t - 2;
	for (u32 i = 0; i != w; i += 2)
	{
		pushTriangle(buffer, i + 2, i, i + 1);
		pushTriangle(buffer, i + 2, i + 1, i + 3);
	}
	pushTriangle(buffer, 0, w, w + 1);
	pushTriangle(buffer, 0, w + 1, 1);

	const u32 bottomCentre = 4 * t;
	buffer->Vertices.push_back(video::S3DVertex(0.f, 0.f, 0.f, 0.f, -1.f, 0.f, color, 1.f, 1.f));
	for (u32 i = 0; i != w; i += 2)
		pushTriangle(buffer, bottomCentre, i, i + 2);
	pushTriangle(buffer, bottomCentre, w, 0);

	if (closeTop)
	{
		const u32 topCentre = 4 * t + 1;
		buffer->Vertices.push_back(video::S3DVertex(oblique, length, 0.f, 0.f, 1.f, 0.f, color, 0.f, 0.f));
		for (u32 i = 0; i != w; i += 2)
			pushTriangle(buffer, i + 1, topCentre, i + 3);
		pushTriangle(buffer, w + 1, topCentre, 1);
	}

	return finish(buffer);
}

} // namespace

IMesh* CGeometryCreator::createHillPlaneMesh(const core::dimension2d<f32>& tileSize,
                                             const core::dimension2d<u32>& tileCount, video::SMaterial* material,
                                             f32 hillHeight, const core::dimension2d<f32>& countHills,
                                             const core::dimension2d<f32>& textureRepeatCount)
{
	u32 tcw = tileCount.width;
	u32 tch = tileCount.height;
	u64 vw = (u64)tcw + 1, vh = (u64)tch + 1;
	// larger grids would wrap the 16-bit indices
	if (fitGrid(vw, vh, 1))
	{
		tcw = (u32)(vw - 1);
		tch = (u32)(vh - 1);
		os::Printer::log("Hill plane grid too large for 16-bit indices, tile count reduced", ELL_WARNING);
	}

	core::dimension2d<f32> hills = countHills;
	if (hills.width < 0.01f)
		hills.width = 1.f;
	if (hills.height < 0.01f)
		hills.height = 1.f;

	const f32 cx = (f32)tcw * tileSize.width * 0.5f;
	const f32 cz = (f32)tch * tileSize.height * 0.5f;
	const f32 du = textureRepeatCount.width / (f32)tcw;
	const f32 dv = textureRepeatCount.height / (f32)tch;

	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	buffer->Vertices.reallocate((tcw + 1) * (tch + 1));

	f32 px = 0.f, u = 0.f;
	for (u32 i = 0; i <= tcw; ++i)
	{
		f32 pz = 0.f, v = 0.f;
		for (u32 j = 0; j <= tch; ++j)
		{
			video::S3DVertex vtx;
			vtx.Pos.X = px - cx;
			vtx.Pos.Z = pz - cz;
			if (hillHeight != 0.f)
				vtx.Pos.Y = sinf(vtx.Pos.X * hills.width * PI_F / cx) * cosf(vtx.Pos.Z * hills.height * PI_F / cz) *
					hillHeight;
			vtx.Color = WHITE;
			vtx.TCoords.set(u, 1.f - v);
			buffer->Vertices.push_back(vtx);
			pz += tileSize.height;
			v += dv;
		}
		px += tileSize.width;
		u += du;
	}

	buffer->Indices.reallocate(tcw * tch * 6);
	for (u32 i = 0; i < tcw; ++i)
		for (u32 j = 0; j < tch; ++j)
		{
			const u32 c = i * (tch + 1) + j;
			const u32 n = c + tch + 1;
			pushTriangle(buffer, c, c + 1, n);
			pushTriangle(buffer, c + 1, n + 1, n);
		}

	setFaceNormals(buffer);
	if (material)
		buffer->Material = *material;
	return finish(buffer);
}

IMesh* CGeometryCreator::createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
                                           const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                           video::IVideoDriver* driver,
                                           const core::dimension2d<s32>& defaultVertexBlockSize, bool debugBorders)
{
	if (!texture || !heightmap)
		return 0;

	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	const u32 tm = os::Timer::getRealTime() / 1000;

	const core::dimension2d<s32> hMapSize = heightmap->getDimension();
	const core::dimension2d<s32> tMapSize = texture->getDimension();
	const f32 rx = (f32)tMapSize.width / (f32)hMapSize.width;
	const f32 rz = (f32)tMapSize.height / (f32)hMapSize.height;
	const f32 heightScale = maxHeight / 255.f;

	// A block must advance the walk (the step is its size less the shared border) and its
	// vertices must fit 16-bit indices; anything else would loop forever or wrap.
	const s32 minBlock = debugBorders ? 1 : 2;
	s32 bw = defaultVertexBlockSize.width;
	s32 bh = defaultVertexBlockSize.height;
	if (bw < minBlock || bh < minBlock)
	{
		os::Printer::log("Terrain block size too small, enlarged", ELL_WARNING);
		bw = core::max_(bw, minBlock);
		bh = core::max_(bh, minBlock);
	}
	u64 gw = (u64)bw, gh = (u64)bh;
	if (fitGrid(gw, gh, (u64)minBlock))
	{
		os::Printer::log("Terrain block too large for 16-bit indices, block size reduced", ELL_WARNING);
		bw = (s32)gw;
		bh = (s32)gh;
	}
	const s32 stepX = debugBorders ? bw : bw - 1;
	const s32 stepZ = debugBorders ? bh : bh - 1;

	for (s32 py = 0; py < hMapSize.height; py += stepZ)
	{
		for (s32 px = 0; px < hMapSize.width; px += stepX)
		{
			const s32 w = ((s64)px + bw > hMapSize.width) ? hMapSize.width - px : bw;
			const s32 h = ((s64)py + bh > hMapSize.height) ? hMapSize.height - py : bh;

			SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
			buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
			buffer->Vertices.reallocate((u32)(w * h));

			const f32 tu = 1.f / (f32)w;
			const f32 tv = 1.f / (f32)h;
			f32 z = (f32)py * stretchSize.height;
			f32 v = tv * 0.5f;
			for (s32 y = 0; y < h; ++y)
			{
				f32 x = (f32)px * stretchSize.width;
				f32 u = tu * 0.5f;
				for (s32 xi = 0; xi < w; ++xi)
				{
					const video::SColor p = heightmap->getPixel((u32)(px + xi), (u32)(py + y));
					const f32 height = (f32)((p.getRed() + p.getGreen() + p.getBlue()) / 3) * heightScale;
					buffer->Vertices.push_back(video::S3DVertex(x, height, z, 0.f, 0.f, 0.f, WHITE, u, v));
					x += stretchSize.width;
					u += tu;
				}
				z += stretchSize.height;
				v += tv;
			}

			buffer->Indices.reallocate((u32)((h - 1) * (w - 1) * 6));
			for (s32 y = 0; y < h - 1; ++y)
				for (s32 xi = 0; xi < w - 1; ++xi)
				{
					const u32 c = (u32)(y * w + xi);
					pushTriangle(buffer, c, c + w, c + 1);
					pushTriangle(buffer, c + 1, c + w, c + w + 1);
				}

			setFaceNormals(buffer);

			if (buffer->Vertices.size())
			{
				video::IImage* img = new (EMH_DEFAULT)
					video::CImage(texture, core::position2d<s32>((s32)floorf((f32)px * rx), (s32)floorf((f32)py * rz)),
				                  core::dimension2d<s32>((s32)floorf((f32)w * rx), (s32)floorf((f32)h * rz)));
				c8 name[64];
				std::snprintf(name, sizeof(name), "terrain%u_%u", tm, mesh->getMeshBufferCount());
				video::ITexture* tex = driver ? driver->addTexture(name, img) : 0;
				buffer->Material.setTexture(0, tex);
				if (tex)
				{
					c8 text[128];
					std::snprintf(text, sizeof(text), "Generated terrain texture (%dx%d): %s", tex->getSize().width,
					              tex->getSize().height, name);
					os::Printer::log(text, ELL_INFORMATION);
				}
				else
					os::Printer::log("Could not create terrain texture.", name, ELL_ERROR);
				img->drop();
			}

			buffer->recalculateBoundingBox();
			mesh->addMeshBuffer(buffer);
			buffer->drop();
		}
	}

	mesh->recalculateBoundingBox();
	return mesh;
}

IMesh* CGeometryCreator::createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY)
{
	u32 X = polyCountX < 2 ? 2 : polyCountX;
	u32 Y = polyCountY < 2 ? 2 : polyCountY;
	// The reduction below would leave a count of 0 (or wrap) past these bounds.
	if (X <= Y && X > 32766)
	{
		X = 32766;
		os::Printer::log("Sphere polygon count too large, clamped", ELL_WARNING);
	}
	else if (X > Y && Y > 16383)
	{
		Y = 16383;
		os::Printer::log("Sphere polygon count too large, clamped", ELL_WARNING);
	}
	// 64 bits, so that huge counts cannot wrap past the test
	if ((u64)X * Y >= 32768)
	{
		if (X <= Y)
			Y = 32767 / (X + 1);
		else
			X = 32767 / Y - 1;
	}
	const u32 p = X + 1;

	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	buffer->Vertices.set_used(p * Y + 2);
	buffer->Indices.set_used(6 * X * Y);

	u16* idx = buffer->Indices.pointer();
	u32 i = 0;
	const auto tri = [&](u32 a, u32 b, u32 c) {
		idx[i++] = (u16)a;
		idx[i++] = (u16)b;
		idx[i++] = (u16)c;
	};
	for (u32 r = 0; r + 1 < Y; ++r)
	{
		const u32 level = r * p;
		for (u32 k = 0; k + 1 < X; ++k)
		{
			const u32 c = level + k;
			tri(c + p, c, c + 1);
			tri(c + p, c + 1, c + 1 + p);
		}
		tri(level + X - 1 + p, level + X - 1, level + X);
		tri(level + X - 1 + p, level + X, level + X + p);
	}
	const u32 top = p * Y;
	const u32 bottom = top + 1;
	const u32 last = p * (Y - 1);
	for (u32 k = 0; k + 1 < X; ++k)
	{
		tri(top, k + 1, k);
		tri(last + k, last + k + 1, bottom);
	}
	tri(top, X, X - 1);
	tri(last + X - 1, last, bottom);

	const f64 ax = (f64)(TWO_PI_F / (f32)X);
	const f64 ay0 = (f64)(PI_F / (f32)Y);
	const f64 r64 = (f64)radius;
	const video::SColor color(100, 255, 255, 255);
	video::S3DVertex* vtx = buffer->Vertices.pointer();

	f64 a = 0.0;
	u32 n = 0;
	for (u32 r = 0; r < Y; ++r)
	{
		a += ay0;
		const f64 s = std::sin(a);
		const f64 co = std::cos(a);
		f64 b = 0.0;
		const u32 first = n;
		for (u32 k = 0; k < X; ++k)
		{
			video::S3DVertex& v = vtx[n];
			v.Pos.set((f32)(r64 * std::cos(b) * s), (f32)(r64 * co), (f32)(r64 * std::sin(b) * s));
			v.Normal = v.Pos;
			v.Normal.normalize();
			v.Color = color;
			v.TCoords.Y = (f32)(a * 0.3183098861837907);
			if (r == 0)
			{
				f32 u;
				if (v.Normal.Y == -1.f || v.Normal.Y == 1.f)
					u = 0.5f;
				else
					u = (f32)(std::acos(core::clamp((f64)v.Normal.X / s, -1.0, 1.0)) * 0.5 * 0.3183098861837907);
				if (v.Normal.Z < 0.f)
					u = 1.f - u;
				v.TCoords.X = u;
			}
			else
				v.TCoords.X = vtx[n - p].TCoords.X;
			++n;
			b += ax;
		}
		vtx[n] = vtx[first];
		vtx[n].TCoords.X = 1.f;
		++n;
	}

	vtx[top] = video::S3DVertex(0.f, radius, 0.f, 0.f, 1.f, 0.f, color, 0.5f, 0.f);
	vtx[bottom] = video::S3DVertex(0.f, -radius, 0.f, 0.f, -1.f, 0.f, color, 0.5f, 1.f);

	core::aabbox3d<f32> box;
	box.reset(vtx[bottom].Pos);
	box.addInternalPoint(vtx[top].Pos);
	box.addInternalPoint(radius, 0.f, 0.f);
	box.addInternalPoint(-radius, 0.f, 0.f);
	box.addInternalPoint(0.f, 0.f, radius);
	box.addInternalPoint(0.f, 0.f, -radius);
	buffer->setBoundingBox(box);
	return finish(buffer, false);
}

IMesh* CGeometryCreator::createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
                                        const video::SColor& colorBottom, f32 oblique)
{
	return buildCone(radius, length, tesselation, colorTop, colorBottom, oblique);
}

IMesh* CGeometryCreator::createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
                                            bool closeTop, f32 oblique)
{
	return buildCylinder(radius, length, tesselation, color, closeTop, oblique);
}

IMesh* CGeometryCreator::createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                                         f32 width0, f32 width1, video::SColor vtxColor0, video::SColor vtxColor1)
{
	SMesh* mesh = buildCylinder(width0, cylinderHeight, tesselationCylinder, vtxColor0, false, 0.f);
	SMesh* head = buildCone(width1, height - cylinderHeight, tesselationCone, vtxColor1, vtxColor0, 0.f);
	for (u32 b = 0; b < head->getMeshBufferCount(); ++b)
	{
		IMeshBuffer* buffer = head->getMeshBuffer(b);
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
			buffer->getPosition(i)->Y += cylinderHeight;
		buffer->recalculateBoundingBox();
		mesh->addMeshBuffer(buffer);
	}
	mesh->recalculateBoundingBox();
	head->drop();
	return mesh;
}

} // namespace scene
} // namespace ruv
