#include "engine/loaders/CAnimatedMeshMD2.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/os/os.h"

#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{

const s32 MD2_FRAME_BUFFER_BYTES = 8320;
const s32 MD2_FRAME_HEADER_BYTES = 40;
//! 3 corners a triangle must stay addressable by 16-bit indices.
const s32 MD2_MAX_TRIANGLES = 21845;

struct SMD2AnimationType
{
	s32 begin;
	s32 end;
	s32 fps;
};

const SMD2AnimationType MD2AnimationTypeList[EMAT_COUNT] = {
	{0, 39, 9}, {40, 45, 10}, {46, 53, 10}, {54, 57, 7}, {58, 61, 7}, {62, 65, 7}, {66, 71, 7},
	{72, 83, 7}, {84, 94, 7}, {95, 111, 10}, {112, 122, 7}, {123, 134, 6}, {135, 153, 10},
	{154, 159, 7}, {160, 168, 10}, {169, 172, 7}, {173, 177, 5}, {178, 183, 7}, {184, 189, 7},
	{190, 197, 7}, {198, 198, 5},
};

const f32 Q2_VERTEX_NORMAL_TABLE[162][3] = {
	{-0.525731f, 0.000000f, 0.850651f},
	{-0.442863f, 0.238856f, 0.864188f},
	{-0.295242f, 0.000000f, 0.955423f},
	{-0.309017f, 0.500000f, 0.809017f},
	{-0.162460f, 0.262866f, 0.951056f},
	{0.000000f, 0.000000f, 1.000000f},
	{0.000000f, 0.850651f, 0.525731f},
	{-0.147621f, 0.716567f, 0.681718f},
	{0.147621f, 0.716567f, 0.681718f},
	{0.000000f, 0.525731f, 0.850651f},
	{0.309017f, 0.500000f, 0.809017f},
	{0.525731f, 0.000000f, 0.850651f},
	{0.295242f, 0.000000f, 0.955423f},
	{0.442863f, 0.238856f, 0.864188f},
	{0.162460f, 0.262866f, 0.951056f},
	{-0.681718f, 0.147621f, 0.716567f},
	{-0.809017f, 0.309017f, 0.500000f},
	{-0.587785f, 0.425325f, 0.688191f},
	{-0.850651f, 0.525731f, 0.000000f},
	{-0.864188f, 0.442863f, 0.238856f},
	{-0.716567f, 0.681718f, 0.147621f},
	{-0.688191f, 0.587785f, 0.425325f},
	{-0.500000f, 0.809017f, 0.309017f},
	{-0.238856f, 0.864188f, 0.442863f},
	{-0.425325f, 0.688191f, 0.587785f},
	{-0.716567f, 0.681718f, -0.147621f},
	{-0.500000f, 0.809017f, -0.309017f},
	{-0.525731f, 0.850651f, 0.000000f},
	{0.000000f, 0.850651f, -0.525731f},
	{-0.238856f, 0.864188f, -0.442863f},
	{0.000000f, 0.955423f, -0.295242f},
	{-0.262866f, 0.951056f, -0.162460f},
	{0.000000f, 1.000000f, 0.000000f},
	{0.000000f, 0.955423f, 0.295242f},
	{-0.262866f, 0.951056f, 0.162460f},
	{0.238856f, 0.864188f, 0.442863f},
	{0.262866f, 0.951056f, 0.162460f},
	{0.500000f, 0.809017f, 0.309017f},
	{0.238856f, 0.864188f, -0.442863f},
	{0.262866f, 0.951056f, -0.162460f},
	{0.500000f, 0.809017f, -0.309017f},
	{0.850651f, 0.525731f, 0.000000f},
	{0.716567f, 0.681718f, 0.147621f},
	{0.716567f, 0.681718f, -0.147621f},
	{0.525731f, 0.850651f, 0.000000f},
	{0.425325f, 0.688191f, 0.587785f},
	{0.864188f, 0.442863f, 0.238856f},
	{0.688191f, 0.587785f, 0.425325f},
	{0.809017f, 0.309017f, 0.500000f},
	{0.681718f, 0.147621f, 0.716567f},
	{0.587785f, 0.425325f, 0.688191f},
	{0.955423f, 0.295242f, 0.000000f},
	{1.000000f, 0.000000f, 0.000000f},
	{0.951056f, 0.162460f, 0.262866f},
	{0.850651f, -0.525731f, 0.000000f},
	{0.955423f, -0.295242f, 0.000000f},
	{0.864188f, -0.442863f, 0.238856f},
	{0.951056f, -0.162460f, 0.262866f},
	{0.809017f, -0.309017f, 0.500000f},
	{0.681718f, -0.147621f, 0.716567f},
	{0.850651f, 0.000000f, 0.525731f},
	{0.864188f, 0.442863f, -0.238856f},
	{0.809017f, 0.309017f, -0.500000f},
	{0.951056f, 0.162460f, -0.262866f},
	{0.525731f, 0.000000f, -0.850651f},
	{0.681718f, 0.147621f, -0.716567f},
	{0.681718f, -0.147621f, -0.716567f},
	{0.850651f, 0.000000f, -0.525731f},
	{0.809017f, -0.309017f, -0.500000f},
	{0.864188f, -0.442863f, -0.238856f},
	{0.951056f, -0.162460f, -0.262866f},
	{0.147621f, 0.716567f, -0.681718f},
	{0.309017f, 0.500000f, -0.809017f},
	{0.425325f, 0.688191f, -0.587785f},
	{0.442863f, 0.238856f, -0.864188f},
	{0.587785f, 0.425325f, -0.688191f},
	{0.688191f, 0.587785f, -0.425325f},
	{-0.147621f, 0.716567f, -0.681718f},
	{-0.309017f, 0.500000f, -0.809017f},
	{0.000000f, 0.525731f, -0.850651f},
	{-0.525731f, 0.000000f, -0.850651f},
	{-0.442863f, 0.238856f, -0.864188f},
	{-0.295242f, 0.000000f, -0.955423f},
	{-0.162460f, 0.262866f, -0.951056f},
	{0.000000f, 0.000000f, -1.000000f},
	{0.295242f, 0.000000f, -0.955423f},
	{0.162460f, 0.262866f, -0.951056f},
	{-0.442863f, -0.238856f, -0.864188f},
	{-0.309017f, -0.500000f, -0.809017f},
	{-0.162460f, -0.262866f, -0.951056f},
	{0.000000f, -0.850651f, -0.525731f},
	{-0.147621f, -0.716567f, -0.681718f},
	{0.147621f, -0.716567f, -0.681718f},
	{0.000000f, -0.525731f, -0.850651f},
	{0.309017f, -0.500000f, -0.809017f},
	{0.442863f, -0.238856f, -0.864188f},
	{0.162460f, -0.262866f, -0.951056f},
	{0.238856f, -0.864188f, -0.442863f},
	{0.500000f, -0.809017f, -0.309017f},
	{0.425325f, -0.688191f, -0.587785f},
	{0.716567f, -0.681718f, -0.147621f},
	{0.688191f, -0.587785f, -0.425325f},
	{0.587785f, -0.425325f, -0.688191f},
	{0.000000f, -0.955423f, -0.295242f},
	{0.000000f, -1.000000f, 0.000000f},
	{0.262866f, -0.951056f, -0.162460f},
	{0.000000f, -0.850651f, 0.525731f},
	{0.000000f, -0.955423f, 0.295242f},
	{0.238856f, -0.864188f, 0.442863f},
	{0.262866f, -0.951056f, 0.162460f},
	{0.500000f, -0.809017f, 0.309017f},
	{0.716567f, -0.681718f, 0.147621f},
	{0.525731f, -0.850651f, 0.000000f},
	{-0.238856f, -0.864188f, -0.442863f},
	{-0.500000f, -0.809017f, -0.309017f},
	{-0.262866f, -0.951056f, -0.162460f},
	{-0.850651f, -0.525731f, 0.000000f},
	{-0.716567f, -0.681718f, -0.147621f},
	{-0.716567f, -0.681718f, 0.147621f},
	{-0.525731f, -0.850651f, 0.000000f},
	{-0.500000f, -0.809017f, 0.309017f},
	{-0.238856f, -0.864188f, 0.442863f},
	{-0.262866f, -0.951056f, 0.162460f},
	{-0.864188f, -0.442863f, 0.238856f},
	{-0.809017f, -0.309017f, 0.500000f},
	{-0.688191f, -0.587785f, 0.425325f},
	{-0.681718f, -0.147621f, 0.716567f},
	{-0.442863f, -0.238856f, 0.864188f},
	{-0.587785f, -0.425325f, 0.688191f},
	{-0.309017f, -0.500000f, 0.809017f},
	{-0.147621f, -0.716567f, 0.681718f},
	{-0.425325f, -0.688191f, 0.587785f},
	{-0.162460f, -0.262866f, 0.951056f},
	{0.442863f, -0.238856f, 0.864188f},
	{0.162460f, -0.262866f, 0.951056f},
	{0.309017f, -0.500000f, 0.809017f},
	{0.147621f, -0.716567f, 0.681718f},
	{0.000000f, -0.525731f, 0.850651f},
	{0.425325f, -0.688191f, 0.587785f},
	{0.587785f, -0.425325f, 0.688191f},
	{0.688191f, -0.587785f, 0.425325f},
	{-0.955423f, 0.295242f, 0.000000f},
	{-0.951056f, 0.162460f, 0.262866f},
	{-1.000000f, 0.000000f, 0.000000f},
	{-0.850651f, 0.000000f, 0.525731f},
	{-0.955423f, -0.295242f, 0.000000f},
	{-0.951056f, -0.162460f, 0.262866f},
	{-0.864188f, 0.442863f, -0.238856f},
	{-0.951056f, 0.162460f, -0.262866f},
	{-0.809017f, 0.309017f, -0.500000f},
	{-0.864188f, -0.442863f, -0.238856f},
	{-0.951056f, -0.162460f, -0.262866f},
	{-0.809017f, -0.309017f, -0.500000f},
	{-0.681718f, 0.147621f, -0.716567f},
	{-0.681718f, -0.147621f, -0.716567f},
	{-0.850651f, 0.000000f, -0.525731f},
	{-0.688191f, 0.587785f, -0.425325f},
	{-0.587785f, 0.425325f, -0.688191f},
	{-0.425325f, 0.688191f, -0.587785f},
	{-0.425325f, -0.688191f, -0.587785f},
	{-0.587785f, -0.425325f, -0.688191f},
	{-0.688191f, -0.587785f, -0.425325f},
};

struct SMD2Header
{
	s32 version, skinWidth, skinHeight, frameSize, numSkins, numVertices, numTexcoords, numTriangles,
		numGlCommands, numFrames, offsetSkins, offsetTexcoords, offsetTriangles, offsetFrames, offsetGlCommands,
		offsetEnd;
};

} // namespace

CAnimatedMeshMD2::CAnimatedMeshMD2()
	: InterpolationBuffer(new (EMH_DEFAULT) SMeshBuffer()), KeyFrameCount(0), NumTriangles(0)
{
}

CAnimatedMeshMD2::~CAnimatedMeshMD2()
{
	InterpolationBuffer->drop();
}

IMeshBuffer* CAnimatedMeshMD2::getMeshBuffer(u32 nr) const
{
	(void)nr;
	return InterpolationBuffer;
}

IMeshBuffer* CAnimatedMeshMD2::getMeshBuffer(const video::SMaterial& material) const
{
	return material == InterpolationBuffer->Material ? InterpolationBuffer : nullptr;
}

const core::aabbox3d<f32>& CAnimatedMeshMD2::getBoundingBox() const
{
	return InterpolationBuffer->BoundingBox;
}

void CAnimatedMeshMD2::setBoundingBox(const core::aabbox3d<f32>& box)
{
	InterpolationBuffer->BoundingBox = box;
}

void CAnimatedMeshMD2::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
	InterpolationBuffer->Material.setFlag(flag, newvalue);
}

u32 CAnimatedMeshMD2::getFrameCount() const
{
	return KeyFrameCount << 2;
}

IMesh* CAnimatedMeshMD2::getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
	(void)detailLevel;
	const u32 count = getFrameCount();
	// a model without key frames has nothing to blend: its buffer stays empty
	if (count == 0)
		return this;
	if ((u32)frame > count)
		frame = (s32)((u32)frame % count);
	if (startFrameLoop == -1 && endFrameLoop == -1)
	{
		startFrameLoop = 0;
		endFrameLoop = (s32)count;
	}
	updateInterpolationBuffer(frame, startFrameLoop, endFrameLoop);
	return this;
}

void CAnimatedMeshMD2::updateInterpolationBuffer(s32 frame, s32 startFrameLoop, s32 endFrameLoop)
{
	s32 a;
	s32 b;
	f32 d;
	if (startFrameLoop == endFrameLoop)
	{
		a = b = frame >> 2;
		d = 1.f;
	}
	else
	{
		a = frame >> 2;
		b = a + 1;
		if ((u32)(endFrameLoop >> 2) < (u32)(a + 1))
			b = startFrameLoop >> 2;
		d = (frame & 3) * 0.25f;
	}
	// every key frame number read below lies inside the model, whatever the loop
	const s32 last = (s32)KeyFrameCount - 1;
	a = a < 0 ? 0 : (a > last ? last : a);
	b = b < 0 ? 0 : (b > last ? last : b);

	const video::S3DVertex* from = KeyFrames[a].data();
	const video::S3DVertex* to = KeyFrames[b].data();
	video::S3DVertex* out = InterpolationBuffer->Vertices.pointer();
	const u32 n = InterpolationBuffer->Vertices.size();
	for (u32 i = 0; i < n; ++i)
	{
		out[i].Pos.X = from[i].Pos.X + d * (to[i].Pos.X - from[i].Pos.X);
		out[i].Pos.Y = from[i].Pos.Y + d * (to[i].Pos.Y - from[i].Pos.Y);
		out[i].Pos.Z = from[i].Pos.Z + d * (to[i].Pos.Z - from[i].Pos.Z);
		out[i].Normal.X = from[i].Normal.X + d * (to[i].Normal.X - from[i].Normal.X);
		out[i].Normal.Y = from[i].Normal.Y + d * (to[i].Normal.Y - from[i].Normal.Y);
		out[i].Normal.Z = from[i].Normal.Z + d * (to[i].Normal.Z - from[i].Normal.Z);
	}

	if ((u32)a < KeyFrameBoxes.size() && (u32)b < KeyFrameBoxes.size())
	{
		const core::aabbox3d<f32>& ba = KeyFrameBoxes[a];
		const core::aabbox3d<f32>& bb = KeyFrameBoxes[b];
		const f32 e = 1.f - d;
		core::aabbox3d<f32>& box = InterpolationBuffer->BoundingBox;
		box.minCorner.X = d * bb.minCorner.X + e * ba.minCorner.X;
		box.minCorner.Y = d * bb.minCorner.Y + e * ba.minCorner.Y;
		box.minCorner.Z = d * bb.minCorner.Z + e * ba.minCorner.Z;
		box.maxCorner.X = d * bb.maxCorner.X + e * ba.maxCorner.X;
		box.maxCorner.Y = d * bb.maxCorner.Y + e * ba.maxCorner.Y;
		box.maxCorner.Z = d * bb.maxCorner.Z + e * ba.maxCorner.Z;
	}
	InterpolationBuffer->setDirty(EBT_VERTEX_AND_INDEX);
}

void CAnimatedMeshMD2::getFrameLoop(EMD2_ANIMATION_TYPE type, s32& beginFrame, s32& endFrame, s32& fps) const
{
	if ((u32)type >= EMAT_COUNT)
		return;
	beginFrame = MD2AnimationTypeList[type].begin << 2;
	endFrame = (MD2AnimationTypeList[type].end << 2) + 3;
	fps = MD2AnimationTypeList[type].fps << 2;
}

bool CAnimatedMeshMD2::getFrameLoop(const c8* name, s32& beginFrame, s32& endFrame, s32& fps) const
{
	if (!name)
		return false;
	for (u32 i = 0; i < Animations.size(); ++i)
	{
		if (Animations[i].name == name)
		{
			beginFrame = Animations[i].firstFrame << 2;
			endFrame = (Animations[i].lastFrame << 2) + 3;
			fps = Animations[i].framesPerSecond << 2;
			return true;
		}
	}
	return false;
}

s32 CAnimatedMeshMD2::getAnimationCount() const
{
	return (s32)Animations.size();
}

const c8* CAnimatedMeshMD2::getAnimationName(s32 nr) const
{
	if ((u32)nr >= Animations.size())
		return nullptr;
	return Animations[nr].name.c_str();
}

bool CAnimatedMeshMD2::loadFile(io::IReadFile* file)
{
	if (!file)
		return false;
	std::vector<u8> data;
	if (!readMeshFileBytes(file, data))
	{
		os::Printer::log("MD2 Loader: Could not read the file.", file->getFileName(), ELL_ERROR);
		return false;
	}
	core::ByteReader in(data.data(), data.size());
	c8 magic[4];
	in.bytes(magic, 4);
	SMD2Header h;
	s32* fields = &h.version;
	for (u32 i = 0; i < sizeof(h) / sizeof(s32); ++i)
		fields[i] = (s32)in.le32();
	if (!in.ok() || std::memcmp(magic, "IDP2", 4) != 0 || h.version != 8)
	{
		os::Printer::log("MD2 Loader: Wrong file header", file->getFileName(), ELL_WARNING);
		return false;
	}

	// The counts size every table below and the frame records are read whole:
	// a file whose counts do not fit its records, the frame buffer or 16-bit
	// indices is refused rather than read past its data.
	const s64 vertexBytes = (s64)MD2_FRAME_HEADER_BYTES + 4 * (s64)h.numVertices;
	const bool countsFit = h.numVertices >= 0 && h.numTexcoords >= 0 && h.numTriangles >= 0 && h.numFrames >= 0 &&
		h.numTriangles <= MD2_MAX_TRIANGLES && h.frameSize <= MD2_FRAME_BUFFER_BYTES &&
		vertexBytes <= MD2_FRAME_BUFFER_BYTES && (h.numFrames == 0 || vertexBytes <= h.frameSize) &&
		recordsFit(h.offsetTexcoords, h.numTexcoords, 4, data.size()) &&
		recordsFit(h.offsetTriangles, h.numTriangles, 12, data.size()) &&
		(h.numFrames == 0 || recordsFit(h.offsetFrames, h.numFrames, h.frameSize, data.size())) &&
		core::CheckedSize(h.numFrames, limits::MaxKeyFrameVertices).mul(h.numTriangles).mul(3).ok();
	if (!countsFit)
	{
		os::Printer::log("MD2 Loader: Counts and offsets do not fit the file.", file->getFileName(), ELL_ERROR);
		return false;
	}

	NumTriangles = h.numTriangles;
	KeyFrames.clear();
	KeyFrameBoxes.clear();
	Animations.clear();
	KeyFrameCount = 0;

	if (h.numTexcoords == 0)
	{
		os::Printer::log("MD2 Loader: Error reading TextureCoords.", file->getFileName(), ELL_ERROR);
		return false;
	}
	if (h.numTriangles == 0)
	{
		os::Printer::log("MD2 Loader: Error reading triangles.", file->getFileName(), ELL_ERROR);
		return false;
	}

	// every corner's indices name a vertex and a texture coordinate the file has
	std::vector<u16> triangles((size_t)h.numTriangles * 6);
	in.seek((size_t)h.offsetTriangles);
	for (u16& v : triangles)
		v = in.le16();
	for (s32 t = 0; t < h.numTriangles; ++t)
	{
		for (u32 k = 0; k < 3; ++k)
		{
			if (triangles[t * 6 + k] >= h.numVertices || triangles[t * 6 + 3 + k] >= h.numTexcoords)
			{
				os::Printer::log("MD2 Loader: Triangle index past the vertices or texture coordinates.",
					file->getFileName(), ELL_ERROR);
				return false;
			}
		}
	}

	KeyFrames.resize((size_t)h.numFrames);
	KeyFrameCount = (u32)h.numFrames;
	std::vector<core::vector3d<f32>> positions((size_t)h.numVertices);
	std::vector<core::vector3d<f32>> normals((size_t)h.numVertices);
	// a side of 0 would make the scale infinite
	const f32 sx = 1.f / (f32)(h.skinWidth ? h.skinWidth : 1);
	const f32 sy = 1.f / (f32)(h.skinHeight ? h.skinHeight : 1);
	const size_t corners = (size_t)h.numTriangles * 3;

	for (s32 i = 0; i < h.numFrames; ++i)
	{
		in.seek((size_t)h.offsetFrames + (size_t)i * (size_t)h.frameSize);
		f32 scale[3];
		f32 translate[3];
		for (f32& s : scale)
			s = in.f32();
		for (f32& t : translate)
			t = in.f32();
		c8 name[16];
		in.bytes(name, 16);

		if (name[0])
		{
			u32 len = 0;
			while (len < 16 && name[len] && !(name[len] >= '0' && name[len] <= '9'))
				++len;
			core::stringc animation;
			for (u32 c = 0; c < len; ++c)
				animation.append(name[c]);
			if (Animations.size() && Animations[Animations.size() - 1].name == animation)
				++Animations[Animations.size() - 1].lastFrame;
			else
			{
				SFrameData entry;
				entry.name = animation;
				entry.firstFrame = i;
				entry.lastFrame = i;
				entry.framesPerSecond = 7;
				Animations.push_back(entry);
			}
		}

		for (s32 j = 0; j < h.numVertices; ++j)
		{
			const f32 x = (f32)in.u8() * scale[0] + translate[0];
			const f32 y = (f32)in.u8() * scale[1] + translate[1];
			const f32 z = (f32)in.u8() * scale[2] + translate[2];
			const u32 normal = in.u8();
			positions[j].set(x, z, y);
			if (normal < 162)
				normals[j].set(Q2_VERTEX_NORMAL_TABLE[normal][0], Q2_VERTEX_NORMAL_TABLE[normal][2],
					Q2_VERTEX_NORMAL_TABLE[normal][1]);
			else
				normals[j].set(0.f, 1.f, 0.f); // no such normal: up
		}
		if (h.numVertices > 0)
		{
			core::aabbox3d<f32> box(positions[0], positions[0]);
			for (s32 j = 1; j < h.numVertices; ++j)
				box.addInternalPoint(positions[j]);
			KeyFrameBoxes.push_back(box);
		}

		std::vector<video::S3DVertex>& frame = KeyFrames[i];
		frame.reserve(corners);
		for (size_t c = 0; c < corners; ++c)
		{
			const size_t t = c / 3;
			const size_t k = c % 3;
			const u16 v = triangles[t * 6 + k];
			const u16 tc = triangles[t * 6 + 3 + k];
			core::ByteReader st(data.data() + h.offsetTexcoords + 4 * (size_t)tc, 4);
			const s16 s = (s16)st.le16();
			const s16 tt = (s16)st.le16();
			frame.emplace_back(positions[v], normals[v], video::SColor(255, 255, 255, 255),
				core::vector2d<f32>(((f32)s + 0.5f) * sx, ((f32)tt + 0.5f) * sy));
		}
	}

	InterpolationBuffer->Indices.set_used(0);
	InterpolationBuffer->Vertices.set_used(0);
	// without key frames the buffer stays empty: indices would name vertices it never gets
	if (KeyFrameCount)
	{
		InterpolationBuffer->Indices.reallocate((u32)corners);
		for (size_t c = 0; c < corners; ++c)
			InterpolationBuffer->Indices.push_back((u16)c);
		InterpolationBuffer->Vertices.reallocate((u32)corners);
		for (size_t c = 0; c < corners; ++c)
		{
			video::S3DVertex v = KeyFrames[0][c];
			v.Color = video::SColor(255, 255, 255, 255);
			InterpolationBuffer->Vertices.push_back(v);
		}
	}
	calculateBoundingBox();
	return true;
}

void CAnimatedMeshMD2::calculateBoundingBox()
{
	core::aabbox3d<f32>& box = InterpolationBuffer->BoundingBox;
	box.reset(core::vector3d<f32>(0.f, 0.f, 0.f));
	if (KeyFrameCount == 0)
		return;
	const std::vector<video::S3DVertex>& frame = KeyFrames[KeyFrameCount == 1 ? 0 : 1];
	for (const video::S3DVertex& v : frame)
		box.addInternalPoint(v.Pos);
}

} // namespace scene
} // namespace ruv
