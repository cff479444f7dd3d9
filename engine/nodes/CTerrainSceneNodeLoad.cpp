// Height-map loading of the terrain node: images through the driver's loaders, or
// headerless files of 8-bit, 16-bit or 32-bit samples.
#include "engine/core/EngineLimits.h"
#include "engine/core/ruvByteReader.h"
#include "engine/image/IImage.h"
#include "engine/io/IReadFile.h"
#include "engine/nodes/CTerrainSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>
#include <cstdio>

namespace ruv
{
namespace scene
{

namespace
{

s32 maxLODForPatchSize(s32 patchSize)
{
	switch (patchSize)
	{
	case 9:
		return 3;
	case 17:
		return 4;
	case 33:
		return 5;
	case 65:
		return 6;
	case 129:
		return 7;
	}
	return 7;
}

// a grid whose vertices, two copies and full index list stay within the terrain cap
bool sizeAllowed(s64 size)
{
	return size >= 1 && size <= limits::MaxTerrainSide && size * size <= limits::MaxTerrainSide * limits::MaxTerrainSide;
}

// the untransformed grid vertex (r, c): position (r, height, c), first and second
// coordinates (1 - r·s, c·s)
void setGridVertex(video::S3DVertex2TCoords& v, f32 r, f32 c, f32 height, video::SColor color, f32 tr, f32 tc)
{
	v.Pos.set(r, height, c);
	v.Normal.set(0.f, 1.f, 0.f);
	v.Color = color;
	v.TCoords.set(1.f - tr, tc);
	v.TCoords2 = v.TCoords;
}

// the height buffer of a size × size grid, 32-bit indexed past 65,534 vertices; height(r, c, h)
// gives the height of vertex (r, c), in row order, or false to stop (null is returned then)
template <class Height>
CDynamicMeshBuffer* makeHeights(s32 size, video::SColor color, Height height)
{
	const bool wide = (s64)size * size > 65534;
	CDynamicMeshBuffer* heights =
		new (EMH_DEFAULT) CDynamicMeshBuffer(video::EVT_2TCOORDS, wide ? video::EIT_32BIT : video::EIT_16BIT);
	heights->getVertexBuffer().set_used((u32)(size * size));
	video::S3DVertex2TCoords* v = static_cast<video::S3DVertex2TCoords*>(heights->getVertexBuffer().getData());
	const f32 step = size > 1 ? 1.f / (f32)(size - 1) : 0.f;
	f32 fr = 0.f, tr = 0.f;
	for (s32 r = 0; r < size; ++r)
	{
		f32 fc = 0.f, tc = 0.f;
		for (s32 c = 0; c < size; ++c)
		{
			f32 h = 0.f;
			if (!height(r, c, h))
			{
				heights->drop();
				return nullptr;
			}
			setGridVertex(v[r * size + c], fr, fc, h, color, tr, tc);
			fc += 1.f;
			tc += step;
		}
		fr += 1.f;
		tr += step;
	}
	return heights;
}

} // namespace

void CTerrainSceneNode::capMaxLOD()
{
	const s32 cap = maxLODForPatchSize(TerrainData.PatchSize);
	if (TerrainData.MaxLOD > cap)
		TerrainData.MaxLOD = cap;
}

bool CTerrainSceneNode::loadHeightMap(io::IReadFile* file, video::SColor vertexColor, s32 smoothFactor)
{
	if (!file)
		return false;
	releaseMesh();
	const u32 start = os::Timer::getRealTime();

	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	video::IImage* image = driver ? driver->createImageFromFile(file) : nullptr;
	// the image gives only its width: a side whose grid passes the terrain cap is refused
	// before anything of that size is allocated
	if (image && !sizeAllowed(image->getDimension().width))
	{
		image->drop();
		image = nullptr;
	}
	if (!image)
	{
		os::Printer::log("Unable to load heightmap.", ELL_INFORMATION);
		return false;
	}
	const c8* name = file->getFileName();
	HeightmapFile = name ? name : "";

	const s32 size = image->getDimension().width;
	capMaxLOD();
	CDynamicMeshBuffer* heights = makeHeights(size, vertexColor, [&](s32 r, s32 c, f32& h) {
		const video::SColor px = image->getPixel((u32)(size - 1 - r), (u32)c);
		h = 0.59f * (f32)px.getGreen() + 0.3f * (f32)px.getRed() + 0.11f * (f32)px.getBlue();
		return true;
	});
	image->drop();

	finishLoad(heights, size, smoothFactor);
	logGenerated(start, os::Timer::getRealTime());
	return true;
}

bool CTerrainSceneNode::loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel, video::SColor vertexColor,
	s32 smoothFactor)
{
	if (!file)
		return false;
	// other sample widths have no defined layout (and 0 would divide by zero)
	if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 32)
	{
		os::Printer::log("Unable to load heightmap.", ELL_INFORMATION);
		return false;
	}
	releaseMesh();
	const u32 start = os::Timer::getTime();

	const s64 bytesPerSample = bitsPerPixel / 8;
	const long fileSize = file->getSize();
	const s64 samples = fileSize > 0 ? (s64)fileSize / bytesPerSample : 0;
	const f32 root = std::floor(std::sqrt((f32)samples));
	const s32 size = root <= (f32)limits::MaxTerrainSide ? (s32)root : 0;
	if (!sizeAllowed(size))
	{
		os::Printer::log("Unable to load heightmap.", ELL_INFORMATION);
		return false;
	}
	capMaxLOD();
	// samples are little-endian: unsigned integers of 8 and 16 bits, a float of 32
	CDynamicMeshBuffer* heights = makeHeights(size, vertexColor, [&](s32, s32, f32& h) {
		u8 b[4] = {0, 0, 0, 0};
		if (file->read(b, (u32)bytesPerSample) != (s32)bytesPerSample)
			return false;
		core::ByteReader in(b, (size_t)bytesPerSample);
		h = bytesPerSample == 1 ? (f32)in.u8() : bytesPerSample == 2 ? (f32)in.le16() : in.f32();
		return true;
	});
	if (!heights)
	{
		os::Printer::log("Error reading heightmap RAW file.", ELL_INFORMATION);
		return false;
	}
	finishLoad(heights, size, smoothFactor);
	logGenerated(start, os::Timer::getTime());
	return true;
}

void CTerrainSceneNode::finishLoad(CDynamicMeshBuffer* heights, s32 size, s32 smoothFactor)
{
	TerrainData.Size = size;
	// the old indices are rewritten before any draw: drop them rather than convert them
	RenderBuffer->getIndexBuffer().set_used(0);
	RenderBuffer->getIndexBuffer().setType(heights->getIndexType());
	smoothTerrain(heights, smoothFactor);
	calculateNormals(heights);
	Mesh.addMeshBuffer(heights);

	const u32 n = (u32)(size * size);
	RenderBuffer->getVertexBuffer().set_used(n);
	video::S3DVertex2TCoords* dst = static_cast<video::S3DVertex2TCoords*>(RenderBuffer->getVertexBuffer().getData());
	const video::S3DVertex2TCoords* src =
		static_cast<const video::S3DVertex2TCoords*>(heights->getVertexBuffer().getData());
	for (u32 i = 0; i < n; ++i)
	{
		dst[i] = src[i];
		dst[i].Pos = dst[i].Pos * TerrainData.Scale + TerrainData.Position;
	}
	heights->drop();

	calculateDistanceThresholds(false);
	createPatches();
	calculatePatchData();
	TerrainData.RotationPivot = TerrainData.Center;
	setRotation(TerrainData.Rotation);

	const s32 calc = TerrainData.CalcPatchSize;
	RenderBuffer->getIndexBuffer().set_used(
		(u32)(TerrainData.PatchCount * TerrainData.PatchCount * calc * calc * 6));
	RenderBuffer->setDirty(EBT_VERTEX_AND_INDEX);
}

void CTerrainSceneNode::logGenerated(u32 startTime, u32 now) const
{
	c8 text[255];
	std::snprintf(text, sizeof(text), "Generated terrain data (%dx%d) in %.4f seconds", TerrainData.Size,
		TerrainData.Size, (double)((f32)(now - startTime) / 1000.f));
	os::Printer::log(text, ELL_INFORMATION);
}

void CTerrainSceneNode::createPatches()
{
	TerrainData.PatchCount = TerrainData.CalcPatchSize > 0 ? (TerrainData.Size - 1) / TerrainData.CalcPatchSize : 0;
	if (TerrainData.PatchCount < 0)
		TerrainData.PatchCount = 0;
	delete[] TerrainData.Patches;
	TerrainData.Patches = new (EMH_DEFAULT) STerrainPatch[(u32)(TerrainData.PatchCount * TerrainData.PatchCount)];
}

void CTerrainSceneNode::smoothTerrain(CDynamicMeshBuffer* mb, s32 smoothFactor)
{
	const s32 size = TerrainData.Size;
	video::S3DVertex2TCoords* v = static_cast<video::S3DVertex2TCoords*>(mb->getVertexBuffer().getData());
	for (s32 pass = 0; pass < smoothFactor; ++pass)
		for (s32 r = 1; r < size - 1; ++r)
			for (s32 c = 1; c < size - 1; ++c)
			{
				auto h = [&](s32 rr, s32 cc) { return v[rr * size + cc].Pos.Y; };
				v[r * size + c].Pos.Y = (h(r, c - 1) + h(r, c + 1) + h(r - 1, c) + h(r + 1, c)) / 4.f;
			}
}

void CTerrainSceneNode::calculateNormals(CDynamicMeshBuffer* mb)
{
	const s32 size = TerrainData.Size;
	// the heights are two-coordinate vertices: read them straight from the array
	video::S3DVertex2TCoords* v = static_cast<video::S3DVertex2TCoords*>(mb->getVertexBuffer().getData());
	auto p = [&](s32 r, s32 c) -> const core::vector3df& { return v[r * size + c].Pos; };
	auto face = [&](const core::vector3df& a, const core::vector3df& b, const core::vector3df& c) {
		const core::vector3df u = b - a, w = c - a;
		core::vector3df n(u.Z * w.Y - u.Y * w.Z, u.X * w.Z - u.Z * w.X, u.Y * w.X - u.X * w.Y);
		const f32 len = n.getLength();
		if (len != 0.f)
			n /= len;
		return n;
	};
	for (s32 r = 0; r < size; ++r)
		for (s32 c = 0; c < size; ++c)
		{
			core::vector3df sum(0.f, 0.f, 0.f);
			bool any = false;
			if (r > 0 && c > 0)
			{
				sum += face(p(r - 1, c - 1), p(r - 1, c), p(r, c));
				sum += face(p(r - 1, c - 1), p(r, c - 1), p(r, c));
				any = true;
			}
			if (r > 0 && c < size - 1)
			{
				sum += face(p(r - 1, c), p(r - 1, c + 1), p(r, c + 1));
				sum += face(p(r - 1, c), p(r, c + 1), p(r, c));
				any = true;
			}
			if (r < size - 1 && c < size - 1)
			{
				sum += face(p(r, c + 1), p(r, c), p(r + 1, c + 1));
				sum += face(p(r, c + 1), p(r + 1, c + 1), p(r + 1, c));
				any = true;
			}
			if (r < size - 1 && c > 0)
			{
				sum += face(p(r, c - 1), p(r, c), p(r + 1, c));
				sum += face(p(r, c - 1), p(r + 1, c), p(r + 1, c - 1));
				any = true;
			}
			if (!any)
				sum.set(0.f, 1.f, 0.f);
			else
			{
				const f32 len = sum.getLength();
				if (len != 0.f)
					sum /= len;
			}
			v[r * size + c].Normal = sum;
		}
}

} // namespace scene
} // namespace ruv
