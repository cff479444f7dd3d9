#include "engine/loaders/CLWOMeshFileLoader.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMath.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/IMeshManipulator.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{

const u32 TEXTURE_SLOTS = 7;
const u32 SLOT_COLOR = 0, SLOT_REFLECTION = 3, SLOT_TRANSPARENCY = 4, SLOT_BUMP = 6;
//! No UV set bound to a slot.
const u32 NO_UV_SET = 0xFFFFFFFFu;

bool is(const u8* id, const c8* name)
{
	return id && !std::memcmp(id, name, 4);
}

void info(const c8* text, const c8* hint = nullptr)
{
	if (hint)
		os::Printer::log(text, hint, ELL_INFORMATION);
	else
		os::Printer::log(text, ELL_INFORMATION);
}

} // namespace

struct tLWOTextureSlot
{
	core::stringc Type;
	core::stringc Map;
	//! The number of the loader's UV set, which later sets cannot move.
	u32 TCoords = NO_UV_SET;
	bool Active = false;
};

struct tLWOMaterial
{
	core::stringc Name;
	SMeshBuffer* Meshbuffer = nullptr;
	core::stringc ReflMap;
	s16 TagType = 0;
	f32 Luminance = 0, Diffuse = 1, Specular = 0, Reflection = 0, Transparency = 0;
	tLWOTextureSlot Texture[TEXTURE_SLOTS];

	~tLWOMaterial()
	{
		if (Meshbuffer)
			Meshbuffer->drop();
	}
};

//! A UV map: a pair for every point there was when it was read, held in full while the
//! file's size allows, else as its entries sorted by point, the last of a point's kept.
struct tLWOUVSet
{
	struct Entry
	{
		u32 Point;
		core::vector2df UV;
	};
	u32 PointCount = 0;
	bool Full = true;
	std::vector<core::vector2df> Pairs;
	std::vector<Entry> Entries;
};

//! A big-endian cursor over a part of the file (a chunk, a sub-chunk), knowing where
//! that part starts in the file so that strings can keep the file's even alignment.
class CLWOMeshFileLoader::Cursor
{
public:
	Cursor(const u8* data, size_t size, size_t base) : In(data, size), Data(data), Base(base) {}

	//! The next n bytes (fewer when the part ends first) as a cursor of their own; this
	//! one moves past them.
	Cursor part(size_t n)
	{
		const size_t take = n < left() ? n : left();
		Cursor c(Data + In.pos(), take, Base + In.pos());
		In.skip(take);
		return c;
	}
	u16 u16v() { return In.be16(); }
	u32 u32v() { return In.be32(); }
	f32 f32v()
	{
		const u32 bits = In.be32();
		f32 v;
		std::memcpy(&v, &bits, sizeof(v));
		return v;
	}
	const u8* id() { return In.bytes(4); }
	//! The bytes from here to the part's end, for loops that measure them themselves.
	const u8* here() const { return Data + In.pos(); }
	size_t left() const { return In.ok() ? In.left() : 0; }
	size_t filePos() const { return Base + In.pos(); }

	core::ByteReader In;

private:
	const u8* Data;
	size_t Base;
};

CLWOMeshFileLoader::CLWOMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
	: SceneManager(smgr), FileSystem(fs), File(nullptr), Mesh(nullptr), UVBudget(0), FormatVersion(0),
	  WarnedIndexCut(false)
{
}

CLWOMeshFileLoader::~CLWOMeshFileLoader()
{
	if (Mesh)
		Mesh->drop();
}

bool CLWOMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".lwo");
}

void CLWOMeshFileLoader::clear()
{
	Points.clear();
	PolygonPoints.clear();
	PolygonStarts.clear();
	MaterialMapping.clear();
	TextureCoordinateMap.clear();
	TCoords.clear();
	Materials.clear();
	Images.clear();
}

IAnimatedMesh* CLWOMeshFileLoader::createMesh(io::IReadFile* file)
{
	File = file;
	if (Mesh)
		Mesh->drop();
	Mesh = new (EMH_DEFAULT) SMesh();
	clear();
	WarnedIndexCut = false;

	// a file already in memory is read where it lies
	MeshFileView data;
	if (!data.open(file))
		return nullptr;
	Cursor in(data.data(), data.size(), 0);
	UVBudget = data.size();
	if (!readFileHeader(in))
		return nullptr;
	readChunks(in);

	SAnimatedMesh* result = new (EMH_DEFAULT) SAnimatedMesh();
	result->Type = EAMT_3DS;
	// every vertex takes its surface's colour as the file leaves it: those made while the
	// chunks were read (before their surface's sub-chunks, maybe) now, the others as made
	for (const auto& m : Materials)
	{
		SMeshBuffer* buffer = m->Meshbuffer;
		const video::SColor color = buffer->Material.getDiffuseColor();
		for (u32 v = 0; v < buffer->Vertices.size(); ++v)
			buffer->Vertices[v].Color = color;
	}
	buildPolygons();

	for (const auto& m : Materials)
	{
		SMeshBuffer* buffer = m->Meshbuffer;
		buffer->recalculateBoundingBox();
		if (buffer->Material.getMaterialType() == video::EMT_NORMAL_MAP_SOLID && SceneManager &&
			SceneManager->getMeshManipulator())
		{
			SMesh* temporary = new (EMH_DEFAULT) SMesh();
			temporary->addMeshBuffer(buffer);
			IMesh* copy = SceneManager->getMeshManipulator()->createMeshWithTangents(temporary, false, false, false);
			if (copy && copy->getMeshBufferCount())
				Mesh->addMeshBuffer(copy->getMeshBuffer(0));
			if (copy)
				copy->drop();
			temporary->drop();
		}
		else
			Mesh->addMeshBuffer(buffer);
	}
	Mesh->recalculateBoundingBox();
	result->addMesh(Mesh);
	result->recalculateBoundingBox();
	Mesh->drop();
	Mesh = nullptr;
	clear();
	return result;
}

u32 CLWOMeshFileLoader::polygonCount() const
{
	return PolygonStarts.empty() ? 0 : (u32)(PolygonStarts.size() - 1);
}

void CLWOMeshFileLoader::buildPolygons()
{
	// polygons naming no surface or no point are left out; the others are counted
	// first, so that every surface's buffer is sized once
	const u32 polygons = polygonCount();
	std::vector<u32> kept;
	kept.reserve(polygons);
	std::vector<u32> vertexCount(Materials.size(), 0), indexCount(Materials.size(), 0);
	const u32 pointCount = (u32)Points.size();
	for (u32 i = 0; i < polygons; ++i)
	{
		const u16 surface = i < MaterialMapping.size() ? MaterialMapping[i] : 0;
		if (surface >= Materials.size())
			continue;
		const u32* polygon = PolygonPoints.data() + PolygonStarts[i];
		const u32 count = PolygonStarts[i + 1] - PolygonStarts[i];
		bool good = true;
		for (u32 k = 0; k < count; ++k)
			good = good && polygon[k] < pointCount;
		if (!good)
			continue;
		kept.push_back(i);
		vertexCount[surface] += count;
		if (count >= 3)
			indexCount[surface] += 3 * (count - 2);
	}
	for (size_t m = 0; m < Materials.size(); ++m)
	{
		SMeshBuffer* buffer = Materials[m]->Meshbuffer;
		if (vertexCount[m] && buffer->Vertices.allocated_size() < buffer->Vertices.size() + vertexCount[m])
			buffer->Vertices.reallocate(buffer->Vertices.size() + vertexCount[m]);
		if (indexCount[m] && buffer->Indices.allocated_size() < buffer->Indices.size() + indexCount[m])
			buffer->Indices.reallocate(buffer->Indices.size() + indexCount[m]);
	}

	const core::vector3df* const points = Points.data();
	for (u32 i : kept)
	{
		tLWOMaterial& material = *Materials[i < MaterialMapping.size() ? MaterialMapping[i] : 0];
		SMeshBuffer* buffer = material.Meshbuffer;
		const u32* polygon = PolygonPoints.data() + PolygonStarts[i];
		const u32 count = PolygonStarts[i + 1] - PolygonStarts[i];
		const u32 first = buffer->Vertices.size();
		// a UV set covers the points there were when it was read: a later point list may be longer
		const u32 set = material.Texture[SLOT_COLOR].TCoords;
		const bool full = set >= TCoords.size() || TCoords[set].Full;
		const core::vector2df* uv = set < TCoords.size() ? TCoords[set].Pairs.data() : nullptr;
		const size_t uvCount = uv ? TCoords[set].Pairs.size() : 0;
		const video::SColor color = buffer->Material.getDiffuseColor();
		// the storage was sized above: the new vertices are written in place, and the list
		// left unsorted as appending leaves it
		buffer->Vertices.set_used(first + count);
		buffer->Vertices.set_sorted(false);
		video::S3DVertex* out = buffer->Vertices.pointer() + first;
		for (u32 k = 0; k < count; ++k)
		{
			const u32 p = polygon[k];
			out[k].Pos = points[p];
			out[k].Normal.set(0, 0, 0);
			out[k].Color = color;
			out[k].TCoords = !full ? uvOf(set, p) : p < uvCount ? uv[p] : core::vector2df(0, 0);
		}
		if (count >= 3)
			addFan(material, first, count);
	}
}

bool CLWOMeshFileLoader::readFileHeader(Cursor& in)
{
	const u8* form = in.id();
	in.u32v();
	const u8* type = in.id();
	if (!is(form, "FORM") || !type)
		return false;
	if (is(type, "LWO2"))
		FormatVersion = 2;
	else if (is(type, "LWOB"))
		FormatVersion = 0;
	else if (is(type, "LWLO"))
		FormatVersion = 1;
	else
		return false;
	return true;
}

void CLWOMeshFileLoader::readChunks(Cursor& in)
{
	while (in.left() >= 8)
	{
		const u8* id = in.id();
		const u32 size = in.u32v();
		// every handler reads inside its chunk, and reading goes on at the chunk's end
		Cursor chunk = in.part(size);
		if (is(id, "LAYR"))
		{
			info("LWO loader: loading layer.");
			chunk.u16v();
			chunk.u16v();
			core::vector3df pivot;
			if (FormatVersion == 2)
				readVec(chunk, pivot);
			core::stringc name;
			readString(chunk, name);
			if (chunk.left())
				chunk.u16v();
		}
		else if (is(id, "PNTS"))
		{
			info("LWO loader: loading points.");
			Points.clear();
			Points.resize(chunk.left() / 12);
			const u8* p = chunk.here();
			for (core::vector3df& point : Points)
			{
				point.set(getF32BE(p), getF32BE(p + 4), getF32BE(p + 8));
				p += 12;
			}
		}
		else if (is(id, "POLS") || is(id, "PTCH"))
		{
			info("LWO loader: loading polygons.");
			if (FormatVersion == 2)
				readObj2(chunk);
			else
				readObj1(chunk);
		}
		else if (is(id, "SRFS") || is(id, "TAGS"))
		{
			info("LWO loader: loading surface names.");
			while (chunk.left())
			{
				std::unique_ptr<tLWOMaterial> m(new tLWOMaterial());
				readString(chunk, m->Name);
				m->Meshbuffer = new (EMH_DEFAULT) SMeshBuffer();
				if (FormatVersion != 2)
					m->TagType = 1;
				Materials.push_back(std::move(m));
			}
		}
		else if (is(id, "PTAG"))
		{
			info("LWO loader: loading tag mapping.");
			readTagMapping(chunk);
		}
		else if (is(id, "SURF"))
		{
			info("LWO loader: loading material.");
			readMat(chunk);
		}
		else if (is(id, "VMAP"))
		{
			info("LWO loader: loading Vertex mapping.");
			readVertexMapping(chunk);
		}
		else if (is(id, "CLIP"))
		{
			info("LWO loader: loading clips.");
			readClip(chunk);
		}
		else if (is(id, "BBOX"))
			info("LWO loader: loading bbox.");
		else if (is(id, "TEXT") || is(id, "DESC"))
		{
			info("LWO loader: loading text.");
			core::stringc text;
			readString(chunk, text);
		}
		else
		{
			const core::stringc name(id ? (const c8*)id : "", id ? 4 : 0);
			info("LWO loader: skipping ", name.c_str());
		}
	}
}

void CLWOMeshFileLoader::addFan(tLWOMaterial& material, u32 first, u32 count)
{
	SMeshBuffer* buffer = material.Meshbuffer;
	video::S3DVertex* vertices = buffer->Vertices.pointer();
	if (first + count - 1 > 0xFFFF && !WarnedIndexCut)
	{
		os::Printer::log("LWO loader: vertex indices past 16 bits are cut", ELL_WARNING);
		WarnedIndexCut = true;
	}
	for (u32 k = 1; k + 1 < count; ++k)
	{
		const u32 a = first, b = first + k, c = first + k + 1;
		const core::vector3df e1 = vertices[b].Pos - vertices[a].Pos;
		const core::vector3df e2 = vertices[c].Pos - vertices[a].Pos;
		core::vector3df n(e2.Y * e1.Z - e2.Z * e1.Y, e2.Z * e1.X - e2.X * e1.Z, e2.X * e1.Y - e2.Y * e1.X);
		const f32 length = n.getLength();
		if (length != 0.f)
			n /= length;
		vertices[a].Normal = n;
		vertices[b].Normal = n;
		vertices[c].Normal = n;
		buffer->Indices.push_back((u16)a);
		buffer->Indices.push_back((u16)b);
		buffer->Indices.push_back((u16)c);
	}
}

void CLWOMeshFileLoader::readObj1(Cursor& in)
{
	while (in.left() >= 2)
	{
		const u16 count = in.u16v();
		if (in.left() < (size_t)count * 2 + 2)
			break;
		Cursor points = in.part((size_t)count * 2);
		const s16 surface = (s16)in.u16v();
		if (surface < 0 && in.left() >= 2)
			in.u16v();
		// surface numbers count from 1: 0 and numbers past the names give no polygon
		const s32 number = surface < 0 ? -(s32)surface : surface;
		if (number == 0 || (u32)number > Materials.size())
			continue;
		std::vector<u32> polygon(count);
		bool good = true;
		for (u32& p : polygon)
		{
			p = points.u16v();
			good = good && p < Points.size();
		}
		if (!good)
			continue;
		tLWOMaterial& material = *Materials[number - 1];
		const u32 first = material.Meshbuffer->Vertices.size();
		for (u32 p : polygon)
		{
			video::S3DVertex v;
			v.Pos = Points[p];
			v.Normal.set(0, 0, 0);
			v.TCoords.set(0, 0);
			material.Meshbuffer->Vertices.push_back(v);
		}
		if (count >= 3)
			addFan(material, first, count);
	}
}

void CLWOMeshFileLoader::readObj2(Cursor& in)
{
	const u8* type = in.id();
	PolygonPoints.clear();
	PolygonStarts.clear();
	if (!is(type, "FACE"))
		return;
	// the whole polygons that fit are measured first (a point number takes 2 bytes, or
	// 4 when its first byte is 0xFF), then taken without further checks; a polygon cut
	// by the chunk's end ends the list
	const u8* const begin = in.here();
	const size_t size = in.left();
	size_t end = 0, polygons = 0, points = 0;
	for (size_t at = 0; size - at >= 2;)
	{
		const u32 count = getBE16(begin + at) & 0x3FF;
		size_t next = at + 2;
		u32 k = 0;
		for (; k < count && size - next >= 2; ++k)
		{
			const size_t width = begin[next] == 0xFF ? 4 : 2;
			if (size - next < width)
				break;
			next += width;
		}
		if (k < count)
			break;
		at = end = next;
		++polygons;
		points += count;
	}
	PolygonPoints.resize(points);
	PolygonStarts.resize(polygons + 1);
	u32* point = PolygonPoints.data();
	u32 taken = 0;
	PolygonStarts[0] = 0;
	for (size_t at = 0, i = 0; at < end; ++i)
	{
		const u32 count = getBE16(begin + at) & 0x3FF;
		at += 2;
		for (u32 k = 0; k < count; ++k)
		{
			const u32 first = getBE16(begin + at);
			if (first < 0xFF00)
			{
				*point++ = first;
				at += 2;
			}
			else
			{
				*point++ = ((first << 16) | getBE16(begin + at + 2)) & 0x00FFFFFF;
				at += 4;
			}
		}
		taken += count;
		PolygonStarts[i + 1] = taken;
	}
	MaterialMapping.assign(polygons, 0);
}

void CLWOMeshFileLoader::readTagMapping(Cursor& in)
{
	const u8* type = in.id();
	if (!is(type, "SURF") || !polygonCount())
		return;
	// entries of a polygon number (2 or 4 bytes) and a tag, up to one cut by the end
	const u8* const begin = in.here();
	const size_t size = in.left();
	for (size_t at = 0; size - at >= 4;)
	{
		const size_t width = begin[at] == 0xFF ? 4 : 2;
		if (size - at < width + 2)
			break;
		const u32 first = getBE16(begin + at);
		const u32 polygon = width == 2 ? first : ((first << 16) | getBE16(begin + at + 2)) & 0x00FFFFFF;
		const u32 tag = getBE16(begin + at + width);
		at += width + 2;
		// entries naming no polygon or no surface are left out
		if (polygon >= MaterialMapping.size() || tag >= Materials.size())
			continue;
		MaterialMapping[polygon] = (u16)tag;
		Materials[tag]->TagType = 1;
	}
}

void CLWOMeshFileLoader::readVertexMapping(Cursor& in)
{
	const u8* type = in.id();
	const core::stringc typeName(type ? (const c8*)type : "", type ? 4 : 0);
	info("LWO loader: Vertex map type", typeName.c_str());
	in.u16v();
	core::stringc name;
	readString(in, name);
	info("LWO loader: Vertex map", name.c_str());
	if (!is(type, "TXUV"))
		return;
	TextureCoordinateMap.insert(std::make_pair(std::string(name.c_str()), (u32)TCoords.size()));
	TCoords.emplace_back();
	tLWOUVSet& set = TCoords.back();
	set.PointCount = (u32)Points.size();
	// a list of a pair for every point costs nothing in the file: all the lists together
	// hold no more pairs than the file has bytes, the later ones keep only their entries
	set.Full = set.PointCount <= UVBudget;
	if (set.Full)
	{
		UVBudget -= set.PointCount;
		set.Pairs.assign(set.PointCount, core::vector2df(0, 0));
	}
	// entries of a point number (2 or 4 bytes) and two floats, up to one cut by the end
	const u8* const begin = in.here();
	const size_t size = in.left();
	for (size_t at = 0; at < size;)
	{
		const size_t width = begin[at] == 0xFF ? 4 : 2;
		if (size - at < width + 8)
			break;
		const u32 first = getBE16(begin + at);
		const u32 point = width == 2 ? first : ((first << 16) | getBE16(begin + at + 2)) & 0x00FFFFFF;
		at += width;
		if (point < set.PointCount)
		{
			const core::vector2df uv(getF32BE(begin + at), getF32BE(begin + at + 4));
			if (set.Full)
				set.Pairs[point] = uv;
			else
				set.Entries.push_back({point, uv});
		}
		at += 8;
	}
	if (!set.Full)
	{
		// sorted by point, the last entry of a point first among its equals, which alone is kept
		std::reverse(set.Entries.begin(), set.Entries.end());
		std::stable_sort(set.Entries.begin(), set.Entries.end(),
			[](const tLWOUVSet::Entry& a, const tLWOUVSet::Entry& b) { return a.Point < b.Point; });
		set.Entries.erase(std::unique(set.Entries.begin(), set.Entries.end(),
							  [](const tLWOUVSet::Entry& a, const tLWOUVSet::Entry& b) { return a.Point == b.Point; }),
			set.Entries.end());
	}
}

void CLWOMeshFileLoader::readClip(Cursor& in)
{
	in.u32v();
	while (in.left() >= 6)
	{
		const u8* id = in.id();
		const u16 size = in.u16v();
		Cursor sub = in.part(size);
		if (is(id, "STIL"))
		{
			core::stringc name;
			readString(sub, name);
			info("LWO loader: loaded clip", name.c_str());
			Images.push_back(name);
		}
	}
}

core::vector2df CLWOMeshFileLoader::uvOf(u32 set, u32 point) const
{
	const tLWOUVSet& uv = TCoords[set];
	if (point >= uv.PointCount)
		return core::vector2df(0, 0);
	if (uv.Full)
		return uv.Pairs[point];
	const auto found = std::lower_bound(uv.Entries.begin(), uv.Entries.end(), point,
		[](const tLWOUVSet::Entry& e, u32 p) { return e.Point < p; });
	return found != uv.Entries.end() && found->Point == point ? found->UV : core::vector2df(0, 0);
}

u32 CLWOMeshFileLoader::readVX(Cursor& in, u32& index)
{
	const u16 first = in.u16v();
	if (first < 0xFF00)
	{
		index = first;
		return 2;
	}
	index = (((u32)first << 16) | in.u16v()) & 0x00FFFFFF;
	return 4;
}

u32 CLWOMeshFileLoader::readVec(Cursor& in, core::vector3df& v)
{
	v.X = in.f32v();
	v.Y = in.f32v();
	v.Z = in.f32v();
	return 12;
}

u32 CLWOMeshFileLoader::readColor(Cursor& in, video::SColor& c)
{
	if (FormatVersion == 2)
	{
		u32 parts[3];
		for (u32& p : parts)
		{
			// components outside 0..1 are clamped before they are scaled
			f32 f = in.f32v();
			f = f > 0.f ? (f < 1.f ? f : 1.f) : 0.f;
			p = (u32)core::truncToS32((f64)f * 255.0);
		}
		c.set(255, parts[0], parts[1], parts[2]);
		return 12;
	}
	const u8 r = in.In.u8();
	const u8 g = in.In.u8();
	const u8 b = in.In.u8();
	in.In.u8();
	c.set(c.getAlpha(), r, g, b);
	return 4;
}

u32 CLWOMeshFileLoader::readString(Cursor& in, core::stringc& text)
{
	text = core::stringc();
	u32 read = 0;
	while (in.left())
	{
		const u8 c = in.In.u8();
		++read;
		if (!c)
			break;
		text.append((c8)c);
	}
	if ((in.filePos() & 1) && in.left())
	{
		in.In.u8();
		++read;
	}
	return read;
}

void CLWOMeshFileLoader::readMat(Cursor& in)
{
	core::stringc name;
	readString(in, name);
	tLWOMaterial* mat = nullptr;
	for (const auto& m : Materials)
		if (m->TagType == 1 && m->Name == name)
		{
			mat = m.get();
			break;
		}
	if (!mat)
		return;
	if (FormatVersion == 2)
	{
		core::stringc source;
		readString(in, source);
	}
	video::SMaterial& material = mat->Meshbuffer->Material;
	const bool lwo2 = FormatVersion == 2;
	u32 slot = SLOT_COLOR;
	u32 vx;

	while (in.left() >= 6)
	{
		const u8* id = in.id();
		const u16 size = in.u16v();
		if (is(id, "BLOK"))
		{
			// the block's header and its own sub-chunks follow as sub-chunks of the surface
			info("LWO loader: loading blok.");
			in.id();
			in.u16v();
			core::stringc ordinal;
			readString(in, ordinal);
			continue;
		}
		Cursor s = in.part(size);
		auto value = [&]() -> f32 {
			if (!lwo2)
				return (f32)s.u16v() / 256.f;
			const f32 f = s.f32v();
			readVX(s, vx);
			return f;
		};
		auto valueVX = [&]() -> f32 {
			const f32 f = s.f32v();
			readVX(s, vx);
			return f;
		};
		auto clipImage = [&](u32 ref, core::stringc& target) {
			if (ref && ref <= Images.size())
				target = Images[ref - 1];
		};
		if (is(id, "COLR"))
		{
			info("LWO loader: loading Ambient color.");
			video::SColor c(255, 255, 255, 255);
			readColor(s, c);
			if (lwo2)
				readVX(s, vx);
			material.setDiffuseColor(c);
			material.setAmbientColor(c);
		}
		else if (is(id, "DIFF"))
		{
			info("LWO loader: loading Diffuse color.");
			mat->Diffuse = value();
		}
		else if (is(id, "VDIF"))
		{
			info("LWO loader: loading Diffuse color.");
			mat->Diffuse = s.f32v();
		}
		else if (is(id, "LUMI"))
		{
			info("LWO loader: loading luminance.");
			mat->Luminance = value();
		}
		else if (is(id, "VLUM"))
		{
			info("LWO loader: loading luminance.");
			mat->Luminance = s.f32v();
		}
		else if (is(id, "SPEC"))
		{
			info("LWO loader: loading specular.");
			mat->Specular = value();
		}
		else if (is(id, "VSPC"))
		{
			info("LWO loader: loading specular.");
			mat->Specular = s.f32v();
		}
		else if (is(id, "REFL"))
		{
			info("LWO loader: loading reflection.");
			mat->Reflection = value();
		}
		else if (is(id, "VRFL"))
		{
			info("LWO loader: loading reflection.");
			mat->Reflection = s.f32v();
		}
		else if (is(id, "TRAN"))
		{
			info("LWO loader: loading transparency.");
			mat->Transparency = value();
		}
		else if (is(id, "VTRN"))
		{
			info("LWO loader: loading transparency.");
			mat->Transparency = s.f32v();
		}
		else if (is(id, "GLOS"))
		{
			info("LWO loader: loading glossy.");
			material.setShininess(lwo2 ? valueVX() : (f32)s.u16v() / 16.f);
		}
		else if (is(id, "BUMP") || is(id, "TAMP"))
		{
			info("LWO loader: loading bumpiness.");
			const f32 bump = valueVX();
			if (slot == SLOT_BUMP)
				material.setMaterialTypeParam(bump);
		}
		else if (is(id, "SIDE"))
		{
			info("LWO loader: loading backface culled.");
			const u16 side = s.u16v();
			if (side == 1)
				material.setFlag(video::EMF_BACK_FACE_CULLING, true);
			else if (side == 3)
				material.setFlag(video::EMF_BACK_FACE_CULLING, false);
		}
		else if (is(id, "RIMG"))
		{
			info("LWO loader: loading reflection map.");
			if (lwo2)
			{
				readVX(s, vx);
				clipImage(vx, mat->ReflMap);
			}
			else
				readString(s, mat->ReflMap);
		}
		else if (is(id, "TIMG"))
		{
			info("LWO loader: loading refraction map.");
			if (lwo2)
			{
				readVX(s, vx);
				clipImage(vx, mat->Texture[slot].Map);
			}
			else
				readString(s, mat->Texture[slot].Map);
		}
		else if (is(id, "LINE"))
		{
			info("LWO loader: loading isWireframe.");
			// the optional parts are there when the sub-chunk holds them
			const u16 flags = s.u16v();
			if (flags & 1)
				material.setFlag(video::EMF_WIREFRAME, true);
			if (s.left() >= 4)
				material.setThickness(valueVX());
		}
		else if (is(id, "FLAG"))
		{
			info("LWO loader: loading flag.");
			const u16 flags = s.u16v();
			if (flags & 1)
				mat->Luminance = 1.f;
			if (flags & 0x100)
				material.setFlag(video::EMF_BACK_FACE_CULLING, false);
		}
		else if (is(id, "CTEX") || is(id, "DTEX") || is(id, "STEX") || is(id, "RTEX") || is(id, "TTEX") ||
			is(id, "LTEX") || is(id, "BTEX"))
		{
			static const c8 kinds[] = "CDSRTLB";
			slot = (u32)(std::strchr(kinds, id[0]) - kinds);
			const c8 message[] = {'L', 'W', 'O', ' ', 'l', 'o', 'a', 'd', 'e', 'r', ':', ' ', 'l', 'o', 'a', 'd', 'i',
				'n', 'g', ' ', (c8)(id[0] + 32), 't', 'e', 'x', '.', 0};
			info(message);
			readString(s, mat->Texture[slot].Type);
		}
		else if (is(id, "CHAN"))
		{
			const u8* channel = s.id();
			const core::stringc hint(channel ? (const c8*)channel : "", channel ? 4 : 0);
			info("LWO loader: loading channel ", hint.c_str());
			const c8* channels[] = {"COLR", "DIFF", "SPEC", "REFL", "TRAN", "LUMI", "BUMP"};
			for (u32 k = 0; k < TEXTURE_SLOTS; ++k)
				if (is(channel, channels[k]))
					slot = k;
		}
		else if (is(id, "ENAB"))
		{
			info("LWO loader: loading isEnabled.");
			mat->Texture[slot].Active = s.u16v() != 0;
		}
		else if (is(id, "IMAG"))
		{
			info("LWO loader: loading channel map.");
			clipImage(s.u16v(), mat->Texture[slot].Map);
		}
		else if (is(id, "VMAP"))
		{
			info("LWO loader: loading material vmap binding.");
			core::stringc map;
			readString(s, map);
			const auto found = TextureCoordinateMap.find(map.c_str());
			if (found != TextureCoordinateMap.end())
				mat->Texture[slot].TCoords = found->second;
		}
		// the other sub-chunks hold nothing that reaches the mesh: they are passed by their size
	}

	video::ITexture* colour = nullptr;
	if (mat->Texture[SLOT_COLOR].Map.size())
	{
		colour = loadTexture(mat->Texture[SLOT_COLOR].Map);
		material.setTexture(0, colour);
	}
	for (u32 k : {SLOT_REFLECTION, SLOT_TRANSPARENCY})
	{
		if (!mat->Texture[k].Map.size())
			continue;
		video::ITexture* t = loadTexture(mat->Texture[k].Map);
		if (!t)
			continue;
		material.setTexture(1, material.getTexture(0));
		material.setTexture(0, t);
		material.setMaterialType(k == SLOT_REFLECTION ? video::EMT_REFLECTION_2_LAYER : video::EMT_TRANSPARENT_ADD_COLOR);
	}
	if (mat->Texture[SLOT_BUMP].Map.size())
	{
		video::ITexture* bump = loadTexture(mat->Texture[SLOT_BUMP].Map);
		material.setTexture(1, bump);
		if (bump)
			material.setMaterialType(video::EMT_NORMAL_MAP_SOLID);
	}
}

video::ITexture* CLWOMeshFileLoader::loadTexture(const core::stringc& name)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || !FileSystem)
		return nullptr;
	if (FileSystem->existFile(name))
		return driver->getTexture(name);
	s32 cut = name.findLast('/');
	if (cut < 0)
		cut = name.findLast('\\');
	const core::stringc bare = cut < 0 ? name : name.subString((u32)cut + 1, (s32)name.size() - cut - 1);
	if (cut >= 0 && FileSystem->existFile(bare))
		return driver->getTexture(bare);
	const core::stringc fileName = File ? File->getFileName() : core::stringc();
	s32 folderCut = fileName.findLast('/');
	if (folderCut < 0)
		folderCut = fileName.findLast('\\');
	if (folderCut >= 0)
	{
		const core::stringc path = fileName.subString(0, folderCut + 1) + bare;
		if (FileSystem->existFile(path))
			return driver->getTexture(path);
	}
	os::Printer::log("Could not load texture", name.c_str(), ELL_WARNING);
	return nullptr;
}

} // namespace scene
} // namespace ruv
