#include "engine/loaders/CAnimatedMeshMD3.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/os/os.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

const u32 MD3_HEADER_BYTES = 108;
const u32 MD3_TAG_BYTES = 112;
const u32 MD3_SHADER_BYTES = 68;
const u32 MD3_TRIANGLE_BYTES = 12;
const u32 MD3_TEXCOORD_BYTES = 8;
const u32 MD3_VERTEX_BYTES = 8;
//! The largest shift whose step count 2^s still fits a frame number.
const u32 MD3_MAX_SHIFT = 31;

//! Sines and cosines of the 256 packed normal angles, computed as the per-vertex
//! formula would, so a lookup gives the same floats at a fraction of the cost.
struct SNormalAngles
{
	SNormalAngles()
	{
		for (u32 i = 0; i < 256; ++i)
		{
			const f32 angle = (f32)i * 2.f * 3.1415927f / 255.f;
			Sin[i] = std::sin(angle);
			Cos[i] = std::cos(angle);
		}
	}
	f32 Sin[256];
	f32 Cos[256];
};

const SNormalAngles& normalAngles()
{
	static const SNormalAngles table;
	return table;
}

core::vector3df unpackNormal(const SMD3Vertex& v, const SNormalAngles& angles)
{
	const f32 sinA = angles.Sin[v.normal[0]];
	const f32 cosA = angles.Cos[v.normal[0]];
	return core::vector3df(angles.Cos[v.normal[1]] * sinA, cosA, sinA * angles.Sin[v.normal[1]]);
}

//! A zero-terminated name field, cut at its end when it has no zero.
core::stringc fieldText(const u8* field, u32 size)
{
	u32 len = 0;
	while (len < size && field[len])
		++len;
	return core::stringc((const c8*)field, len);
}

void readHeader(core::ByteReader& in, SMD3ModelHeader& h)
{
	in.bytes(h.headerID, 4);
	h.Version = (s32)in.le32();
	in.bytes(h.fileName, 64);
	s32* fields = &h.pad;
	for (u32 i = 0; i < 9; ++i)
		fields[i] = (s32)in.le32();
}

void readSurfaceHeader(core::ByteReader& in, SMD3SurfaceHeader& h)
{
	in.bytes(h.meshID, 4);
	in.bytes(h.meshName, 64);
	s32* fields = &h.flags;
	for (u32 i = 0; i < 10; ++i)
		fields[i] = (s32)in.le32();
}

//! The tag's rotation from its third axis: the shortest arc from Y to that axis
//! with y and z exchanged.
core::quaternion tagRotation(f32 x, f32 y, f32 z)
{
	core::quaternion q(y, 0.f, -x, 1.f + z);
	const f32 len2 = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
	// an axis pointing straight down leaves no arc to normalise: that is a half turn
	if (len2 == 0.f)
		return core::quaternion(1.f, 0.f, 0.f, 0.f);
	if (len2 != 1.f)
	{
		const f32 inv = 1.f / std::sqrt(len2);
		q.X *= inv;
		q.Y *= inv;
		q.Z *= inv;
		q.W *= inv;
	}
	return q;
}

} // namespace

CAnimatedMeshMD3::CAnimatedMeshMD3()
	: SourceMesh(new (EMH_DEFAULT) SMD3Mesh()), InterpolationShift(0), Looping(0), LastRequest{-1, -1, -1},
	  LastRequestBuilt(false)
{
}

CAnimatedMeshMD3::~CAnimatedMeshMD3()
{
	if (SourceMesh)
		SourceMesh->drop();
}

u32 CAnimatedMeshMD3::getFrameCount() const
{
	const s32 frames = SourceMesh ? SourceMesh->Header.numFrames : 0;
	return (u32)frames << InterpolationShift;
}

void CAnimatedMeshMD3::setInterpolationShift(u32 shift, u32 loopMode)
{
	// 2^32 steps per key frame cannot be counted in a frame number
	InterpolationShift = shift > MD3_MAX_SHIFT ? MD3_MAX_SHIFT : shift;
	Looping = loopMode;
	// the same numbers now mean other key frames: the next request rebuilds
	LastRequest = {-1, -1, -1};
	LastRequestBuilt = false;
}

SMD3QuaterionTagList* CAnimatedMeshMD3::getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
	if (!SourceMesh)
		return nullptr;
	getMesh(frame, detailLevel, startFrameLoop, endFrameLoop);
	return &InterpolatedTags;
}

IMesh* CAnimatedMeshMD3::getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
	(void)detailLevel;
	if (!SourceMesh)
		return nullptr;
	if (LastRequestBuilt && LastRequest.frame == frame && LastRequest.startFrameLoop == startFrameLoop &&
		LastRequest.endFrameLoop == endFrameLoop)
		return &InterpolatedMesh;

	const s64 keyFrames = SourceMesh->Header.numFrames;
	// without key frames there is nothing to read: the buffers stay as made
	if (keyFrames > 0)
	{
		const u32 s = InterpolationShift;
		const s64 steps = s64(1) << s;
		const s64 last = keyFrames - 1;
		s64 loopStart = (s64)startFrameLoop >> s;
		if (loopStart < 0)
			loopStart = 0;
		s64 loopEnd = endFrameLoop < 0 ? last : ((s64)endFrameLoop >> s);
		// a loop running past the model ends at its last key frame
		if (loopEnd > last)
			loopEnd = last;

		const s64 f = (s64)frame - steps / 2;
		s64 a = f >> s;
		const f32 t = (f32)(u32)(f & (steps - 1)) / (f32)steps;
		s64 b;
		if (Looping == 0)
		{
			if (a < loopStart)
				a = loopStart;
			if (a > loopEnd)
				a = loopEnd;
			b = a + 1 < loopEnd ? a + 1 : loopEnd;
		}
		else
		{
			if (a < loopStart)
				a = loopEnd;
			b = a < loopEnd ? a + 1 : loopStart;
		}
		// a loop start past the model or a frame past a wrapping loop: stay on the model's key frames
		a = a < 0 ? 0 : (a > last ? last : a);
		b = b < 0 ? 0 : (b > last ? last : b);

		for (u32 i = 0; i < SourceMesh->Surfaces.size(); ++i)
			buildVertexArray((u32)a, (u32)b, t, SourceMesh->Surfaces[i],
				static_cast<SMeshBuffer*>(InterpolatedMesh.MeshBuffers[i]));
		buildTagArray((u32)a, (u32)b, t);
	}
	InterpolatedMesh.recalculateBoundingBox();

	LastRequest = {frame, startFrameLoop, endFrameLoop};
	LastRequestBuilt = true;
	return &InterpolatedMesh;
}

void CAnimatedMeshMD3::buildVertexArray(u32 frameA, u32 frameB, f32 interpolate, const SMD3MeshBuffer* surface,
	SMeshBuffer* dest) const
{
	const u32 count = (u32)surface->Header.numVertices;
	const SMD3Vertex* from = surface->Vertices.const_pointer() + (size_t)frameA * count;
	const SMD3Vertex* to = surface->Vertices.const_pointer() + (size_t)frameB * count;
	video::S3DVertex* out = dest->Vertices.pointer();
	const SNormalAngles& angles = normalAngles();
	const f32 t = interpolate;
	const f32 unit = 0.015625f;
	for (u32 i = 0; i < count; ++i)
	{
		const SMD3Vertex& p = from[i];
		const SMD3Vertex& q = to[i];
		out[i].Pos.X = ((f32)p.position[0] + (f32)(q.position[0] - p.position[0]) * t) * unit;
		out[i].Pos.Y = ((f32)p.position[2] + (f32)(q.position[2] - p.position[2]) * t) * unit;
		out[i].Pos.Z = ((f32)p.position[1] + (f32)(q.position[1] - p.position[1]) * t) * unit;
		const core::vector3df np = unpackNormal(p, angles);
		const core::vector3df nq = unpackNormal(q, angles);
		out[i].Normal.X = np.X + (nq.X - np.X) * t;
		out[i].Normal.Y = np.Y + (nq.Y - np.Y) * t;
		out[i].Normal.Z = np.Z + (nq.Z - np.Z) * t;
	}
	dest->recalculateBoundingBox();
	dest->setDirty(EBT_VERTEX);
}

void CAnimatedMeshMD3::buildTagArray(u32 frameA, u32 frameB, f32 interpolate)
{
	const u32 perFrame = InterpolatedTags.Entries.size();
	const core::array<SMD3QuaterionTag>& tags = SourceMesh->Tags.Entries;
	for (u32 i = 0; i < perFrame; ++i)
	{
		const SMD3QuaterionTag& a = tags[frameA * perFrame + i];
		const SMD3QuaterionTag& b = tags[frameB * perFrame + i];
		SMD3QuaterionTag& d = InterpolatedTags.Entries[i];
		d.Position = a.Position + (b.Position - a.Position) * interpolate;
		d.Rotation.slerp(a.Rotation, b.Rotation, interpolate);
	}
}

SMeshBuffer* CAnimatedMeshMD3::createMeshBuffer(const SMD3MeshBuffer* surface) const
{
	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	const u32 count = (u32)surface->Header.numVertices;
	buffer->Vertices.reallocate(count);
	for (u32 i = 0; i < count; ++i)
	{
		video::S3DVertex v;
		v.Color = video::SColor(255, 255, 255, 255);
		v.TCoords.X = surface->TexCoords[i].u;
		v.TCoords.Y = surface->TexCoords[i].v;
		buffer->Vertices.push_back(v);
	}
	buffer->Indices.reallocate(surface->Indices.size());
	for (u32 i = 0; i < surface->Indices.size(); ++i)
		buffer->Indices.push_back((u16)surface->Indices[i]);
	return buffer;
}

bool CAnimatedMeshMD3::loadModelFile(u32 modelIndex, io::IReadFile* file)
{
	(void)modelIndex;
	if (!file || !SourceMesh)
		return false;
	std::vector<u8> data;
	if (!readMeshFileBytes(file, data))
	{
		os::Printer::log("MD3 Loader: Could not read the file.", file->getFileName(), ELL_ERROR);
		return false;
	}
	core::ByteReader in(data.data(), data.size());
	SMD3ModelHeader& h = SourceMesh->Header;
	readHeader(in, h);
	if (!in.ok() || std::memcmp(h.headerID, "IDP3", 4) != 0)
	{
		os::Printer::log("MD3 Loader: invalid header");
		return false;
	}
	SourceMesh->Name = file->getFileName() ? file->getFileName() : "";

	// Key frames and tags size every surface and tag table: counts that are negative
	// or tags past the file make the model unreadable as a whole.
	const size_t size = data.size();
	if (h.numFrames < 0 || h.numTags < 0 || h.numMeshes < 0 ||
		!recordsFit(h.tagStart, core::CheckedSize::product(h.numFrames, h.numTags, size), MD3_TAG_BYTES, size))
	{
		os::Printer::log("MD3 Loader: Counts and offsets do not fit the file.", file->getFileName(), ELL_ERROR);
		return false;
	}

	const u32 tagCount = (u32)h.numFrames * (u32)h.numTags;
	SourceMesh->Tags.Entries.reallocate(tagCount);
	in.seek((size_t)h.tagStart);
	for (u32 i = 0; i < tagCount; ++i)
	{
		const u8* record = in.bytes(MD3_TAG_BYTES);
		core::ByteReader tag(record, MD3_TAG_BYTES);
		tag.skip(64);
		f32 v[12];
		for (f32& x : v)
			x = tag.f32();
		SMD3QuaterionTag entry(fieldText(record, 64));
		entry.Position.set(v[0], v[2], v[1]);
		entry.Rotation = tagRotation(v[9], v[10], v[11]);
		SourceMesh->Tags.Entries.push_back(entry);
	}

	// Each surface's tables must lie inside the file and the chain must move on by at
	// least a header; the first surface that does not keeps itself and the rest out.
	// Surfaces may point at one another's tables, but all of them together copy no
	// more bytes than the file has: a chain of small headers over one shared table
	// would otherwise copy that table once for every header.
	s64 start = h.surfaceStart;
	u64 surfaceTableBytes = 0;
	for (s32 m = 0; m < h.numMeshes; ++m)
	{
		SMD3SurfaceHeader sh;
		if (start < 0 || !recordsFit(start, 1, MD3_HEADER_BYTES, size))
		{
			os::Printer::log("MD3 Loader: Surface past the end of the file.", file->getFileName(), ELL_WARNING);
			break;
		}
		in.seek((size_t)start);
		readSurfaceHeader(in, sh);
		const bool fits = sh.numShader >= 0 && sh.numVertices >= 0 && sh.numTriangles >= 0 &&
			sh.offset_end >= (s32)MD3_HEADER_BYTES &&
			recordsFit(start + sh.offset_shaders, sh.numShader, MD3_SHADER_BYTES, size) &&
			recordsFit(start + sh.offset_st, sh.numVertices, MD3_TEXCOORD_BYTES, size) &&
			recordsFit(start + sh.vertexStart, core::CheckedSize::product(h.numFrames, sh.numVertices, size),
				MD3_VERTEX_BYTES, size) &&
			recordsFit(start + sh.offset_triangles, sh.numTriangles, MD3_TRIANGLE_BYTES, size);
		if (fits)
			surfaceTableBytes += (u64)sh.numShader * MD3_SHADER_BYTES +
				(u64)sh.numVertices * (MD3_TEXCOORD_BYTES + (u64)h.numFrames * MD3_VERTEX_BYTES) +
				(u64)sh.numTriangles * MD3_TRIANGLE_BYTES;
		if (!fits || surfaceTableBytes > size)
		{
			os::Printer::log("MD3 Loader: Surface does not fit the file.", file->getFileName(), ELL_WARNING);
			break;
		}

		SMD3MeshBuffer* surface = new (EMH_DEFAULT) SMD3MeshBuffer();
		surface->Header = sh;

		in.seek((size_t)(start + sh.offset_shaders));
		surface->ShaderNames.reallocate((u32)sh.numShader);
		for (s32 i = 0; i < sh.numShader; ++i)
			surface->ShaderNames.push_back(fieldText(in.bytes(MD3_SHADER_BYTES), 64));

		in.seek((size_t)(start + sh.offset_st));
		surface->TexCoords.set_used((u32)sh.numVertices);
		for (s32 i = 0; i < sh.numVertices; ++i)
		{
			surface->TexCoords[i].u = in.f32();
			surface->TexCoords[i].v = in.f32();
		}

		in.seek((size_t)(start + sh.vertexStart));
		const u32 vertices = (u32)h.numFrames * (u32)sh.numVertices;
		surface->Vertices.set_used(vertices);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
		// the records are the in-memory layout here: the largest table is taken whole
		if (vertices)
			std::memcpy(surface->Vertices.pointer(), in.bytes((size_t)vertices * MD3_VERTEX_BYTES),
				(size_t)vertices * MD3_VERTEX_BYTES);
#else
		for (u32 i = 0; i < vertices; ++i)
		{
			SMD3Vertex& v = surface->Vertices[i];
			for (s16& p : v.position)
				p = (s16)in.le16();
			v.normal[0] = in.u8();
			v.normal[1] = in.u8();
		}
#endif

		// 16-bit indices reach vertex 65,535: a triangle naming a vertex the surface
		// lacks or one past that is left out rather than drawn from a wrong vertex
		in.seek((size_t)(start + sh.offset_triangles));
		surface->Indices.reallocate((u32)sh.numTriangles * 3);
		for (s32 i = 0; i < sh.numTriangles; ++i)
		{
			s32 corner[3];
			bool valid = true;
			for (s32& c : corner)
			{
				c = (s32)in.le32();
				valid = valid && c >= 0 && c < sh.numVertices && c <= 0xFFFF;
			}
			if (!valid)
				continue;
			for (s32 c : corner)
				surface->Indices.push_back(c);
		}

		SourceMesh->Surfaces.push_back(surface);
		start += sh.offset_end;
	}

	for (u32 i = 0; i < SourceMesh->Surfaces.size(); ++i)
	{
		SMeshBuffer* buffer = createMeshBuffer(SourceMesh->Surfaces[i]);
		InterpolatedMesh.addMeshBuffer(buffer);
		buffer->drop();
	}

	// key frame 0's tags, by name; a model without key frames has none to give
	const u32 tagsPerFrame = h.numFrames > 0 ? (u32)h.numTags : 0;
	InterpolatedTags.Entries.reallocate(tagsPerFrame);
	for (u32 i = 0; i < tagsPerFrame; ++i)
		InterpolatedTags.Entries.push_back(SourceMesh->Tags.Entries[i]);
	return true;
}

} // namespace scene
} // namespace ruv
