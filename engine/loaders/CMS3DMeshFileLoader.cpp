#include "engine/loaders/CMS3DMeshFileLoader.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMath.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/os/os.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

struct SMS3DVertex
{
	core::vector3d<f32> Pos;
	s8 Joint;
};

struct SMS3DTriangle
{
	u16 Vertex[3];
	core::vector3d<f32> Normal[3];
	f32 U[3];
	f32 V[3];
};

struct SGroup
{
	core::stringc Name;
	std::vector<u16> TriangleIndices;
	u16 MaterialIndex;
};

struct MS3DVertexWeights
{
	s8 boneIds[3];
	u8 weights[3];
};

//! A text field of fixed size: it ends at its first zero or at the field's end.
core::stringc fieldText(core::ByteReader& in, u32 size)
{
	const u8* p = in.bytes(size);
	if (!p)
		return core::stringc();
	u32 n = 0;
	while (n < size && p[n])
		++n;
	return core::stringc(reinterpret_cast<const c8*>(p), n);
}

core::vector3d<f32> readVector(core::ByteReader& in)
{
	core::vector3d<f32> v;
	v.X = in.f32();
	v.Y = in.f32();
	v.Z = in.f32();
	return v;
}

video::SColor readColour(core::ByteReader& in)
{
	const f32 r = in.f32();
	const f32 g = in.f32();
	const f32 b = in.f32();
	const f32 a = in.f32();
	return video::SColor(colourByte(a), colourByte(r), colourByte(g), colourByte(b));
}

//! The rotation part of the file's Euler angles with the z axis negated.
core::matrix4 rotationMatrix(const core::vector3d<f32>& angles)
{
	core::matrix4 m;
	m.setRotationRadians(angles);
	m[2] = -m[2];
	m[6] = -m[6];
	m[8] = -m[8];
	m[9] = -m[9];
	return m;
}

core::quaternion quaternionOf(const core::matrix4& m)
{
	core::quaternion q;
	const f32 trace = m[0] + m[5] + m[10];
	if (trace > 0.f)
	{
		const f32 s = std::sqrt(trace + 1.f);
		const f32 t = 0.5f / s;
		q.X = (m[9] - m[6]) * t;
		q.Y = (m[2] - m[8]) * t;
		q.Z = (m[4] - m[1]) * t;
		q.W = s / 2.f;
	}
	else if (m[0] > m[5] && m[0] > m[10])
	{
		const f32 s = std::sqrt(1.f + m[0] - m[5] - m[10]);
		const f32 t = 0.5f / s;
		q.X = s / 2.f;
		q.Y = (m[1] + m[4]) * t;
		q.Z = (m[2] + m[8]) * t;
		q.W = (m[9] - m[6]) * t;
	}
	else if (m[5] > m[10])
	{
		const f32 s = std::sqrt(1.f + m[5] - m[0] - m[10]);
		const f32 t = 0.5f / s;
		q.X = (m[1] + m[4]) * t;
		q.Y = s / 2.f;
		q.Z = (m[6] + m[9]) * t;
		q.W = (m[2] - m[8]) * t;
	}
	else
	{
		const f32 s = std::sqrt(1.f + m[10] - m[0] - m[5]);
		const f32 t = 0.5f / s;
		q.X = (m[2] + m[8]) * t;
		q.Y = (m[6] + m[9]) * t;
		q.Z = s / 2.f;
		q.W = (m[4] - m[1]) * t;
	}
	return q.normalize();
}

//! Texture coordinates and colour must match exactly for two corners to share a
//! vertex, so they key the buckets that stand in for a scan of the whole buffer.
u64 vertexKey(const video::S3DVertex& v)
{
	// 0 and -0 compare equal: one key for both
	const f32 u = v.TCoords.X == 0.f ? 0.f : v.TCoords.X;
	const f32 w = v.TCoords.Y == 0.f ? 0.f : v.TCoords.Y;
	u32 a, b;
	std::memcpy(&a, &u, 4);
	std::memcpy(&b, &w, 4);
	return ((u64)a << 32 | b) ^ ((u64)v.Color.color * 0x9E3779B97F4A7C15ull);
}

bool sameVertex(const video::S3DVertex& a, const video::S3DVertex& b)
{
	return a.Pos == b.Pos && a.Normal == b.Normal && a.Color == b.Color && a.TCoords.X == b.TCoords.X &&
		a.TCoords.Y == b.TCoords.Y;
}

} // namespace

CMS3DMeshFileLoader::CMS3DMeshFileLoader(video::IVideoDriver* driver) : Driver(driver), AnimatedMesh(nullptr) {}

bool CMS3DMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".ms3d");
}

IAnimatedMesh* CMS3DMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	AnimatedMesh = new (EMH_DEFAULT) CSkinnedMesh();
	if (load(file))
	{
		AnimatedMesh->finalize();
		CSkinnedMesh* mesh = AnimatedMesh;
		AnimatedMesh = nullptr;
		return mesh;
	}
	AnimatedMesh->drop();
	AnimatedMesh = nullptr;
	return nullptr;
}

bool CMS3DMeshFileLoader::load(io::IReadFile* file)
{
	if (!file)
		return false;
	std::vector<u8> data;
	if (!readMeshFileBytes(file, data))
	{
		os::Printer::log("Could not read full file. Loading failed", file->getFileName(), ELL_ERROR);
		return false;
	}
	if (data.size() < 10 || std::memcmp(data.data(), "MS3D000000", 10) != 0)
	{
		os::Printer::log("Not a valid Milkshape3D Model File. Loading failed", file->getFileName(), ELL_ERROR);
		return false;
	}
	core::ByteReader in(data.data(), data.size());
	in.skip(10);
	const s32 version = (s32)in.le32();
	if (!in.ok() || (version != 3 && version != 4))
	{
		os::Printer::log("Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported. Loading failed",
			file->getFileName(), ELL_ERROR);
		return false;
	}
	auto corrupted = [file]() {
		os::Printer::log("Loading failed. Corrupted data found.", file->getFileName(), ELL_ERROR);
		return false;
	};

	// vertices, z negated
	const u16 vertexCount = in.le16();
	if (!in.ok() || in.left() < (size_t)vertexCount * 15)
		return corrupted();
	std::vector<SMS3DVertex> vertices(vertexCount);
	for (SMS3DVertex& v : vertices)
	{
		in.skip(1);
		v.Pos = readVector(in);
		v.Pos.Z = -v.Pos.Z;
		v.Joint = (s8)in.u8();
		in.skip(1);
	}

	// triangles, their normals' z negated; every corner names a vertex the file has
	const u16 triangleCount = in.le16();
	if (!in.ok() || in.left() < (size_t)triangleCount * 70)
		return corrupted();
	std::vector<SMS3DTriangle> triangles(triangleCount);
	for (SMS3DTriangle& t : triangles)
	{
		in.skip(2);
		for (u16& v : t.Vertex)
			v = in.le16();
		for (core::vector3d<f32>& n : t.Normal)
		{
			n = readVector(in);
			n.Z = -n.Z;
		}
		for (f32& u : t.U)
			u = in.f32();
		for (f32& v : t.V)
			v = in.f32();
		// the smoothing group and the triangle's own group byte: each group lists its triangles
		in.skip(2);
		for (u16 v : t.Vertex)
			if (v >= vertexCount)
				return corrupted();
	}

	// a group takes at least its flag, name, triangle count and material byte: a count
	// the rest of the file cannot hold is refused before its groups are made
	const u16 groupCount = in.le16();
	if (!in.ok() || in.left() < (size_t)groupCount * (1 + 32 + 2 + 1))
		return corrupted();
	std::vector<SGroup> groups(groupCount);
	for (SGroup& group : groups)
	{
		in.skip(1);
		group.Name = fieldText(in, 32);
		const u16 count = in.le16();
		if (!in.ok() || in.left() < (size_t)count * 2)
			return corrupted();
		group.TriangleIndices.resize(count);
		for (u16& t : group.TriangleIndices)
		{
			t = in.le16();
			// a group names triangles the file has
			if (t >= triangleCount)
				return corrupted();
		}
		const u8 material = in.u8();
		if (!in.ok())
			return corrupted();
		group.MaterialIndex = material == 255 ? 0 : material;
	}

	const u16 materialCount = in.le16();
	if (!in.ok())
		return corrupted();
	if (materialCount == 0)
		AnimatedMesh->createBuffer();
	const core::stringc folder = stripPathFromString(file->getFileName(), true);
	for (u32 m = 0; m < materialCount; ++m)
	{
		if (in.left() < 361)
			return corrupted();
		SSkinMeshBuffer* buffer = AnimatedMesh->createBuffer();
		video::SMaterial& material = buffer->Material;
		in.skip(32);
		material.setMaterialType(video::EMT_SOLID);
		material.setAmbientColor(readColour(in));
		material.setDiffuseColor(readColour(in));
		material.setSpecularColor(readColour(in));
		material.setEmissiveColor(readColour(in));
		material.setShininess(in.f32());
		in.skip(5);
		const u32 layers[2] = {0, 2};
		for (u32 layer : layers)
		{
			core::stringc name = fieldText(in, 128);
			name.trim();
			if (name.size() && Driver)
			{
				const core::stringc path = folder + stripPathFromString(name, false);
				material.setTexture(layer, Driver->getTexture(path));
			}
		}
	}
	const u32 bufferCount = AnimatedMesh->getMeshBuffers().size();
	// a material past the buffers is buffer 0 everywhere: colour, weights and indices
	for (SGroup& g : groups)
		if (g.MaterialIndex >= bufferCount)
			g.MaterialIndex = 0;

	f32 framesPerSecond = in.f32();
	in.skip(8);
	const u16 jointCount = in.le16();
	if (!in.ok())
		return corrupted();
	if (framesPerSecond < 1.f)
		framesPerSecond = 1.f;

	std::vector<core::stringc> parentNames;
	parentNames.reserve(jointCount);
	for (u32 j = 0; j < jointCount; ++j)
	{
		if (in.left() < 93)
			return corrupted();
		ISkinnedMesh::SJoint* joint = AnimatedMesh->createJoint(nullptr);
		in.skip(1);
		joint->Name = fieldText(in, 32);
		parentNames.push_back(fieldText(in, 32));
		const core::vector3d<f32> rotation = readVector(in);
		const core::vector3d<f32> position = readVector(in);
		const u16 rotationKeys = in.le16();
		const u16 positionKeys = in.le16();
		if (in.left() < ((size_t)rotationKeys + positionKeys) * 16)
			return corrupted();

		joint->LocalMatrix = rotationMatrix(rotation);
		joint->LocalMatrix[12] = position.X;
		joint->LocalMatrix[13] = position.Y;
		joint->LocalMatrix[14] = -position.Z;

		for (u32 k = 0; k < rotationKeys; ++k)
		{
			const f32 time = in.f32();
			const core::vector3d<f32> angles = readVector(in);
			ISkinnedMesh::SRotationKey* key = AnimatedMesh->createRotationKey(joint);
			key->Frame = time * framesPerSecond;
			key->Rotation = quaternionOf(joint->LocalMatrix * rotationMatrix(angles));
		}
		for (u32 k = 0; k < positionKeys; ++k)
		{
			const f32 time = in.f32();
			const core::vector3d<f32> p = readVector(in);
			ISkinnedMesh::SPositionKey* key = AnimatedMesh->createPositionKey(joint);
			key->Frame = time * framesPerSecond;
			key->Position.set(p.X + position.X, p.Y + position.Y, -(p.Z + position.Z));
		}
	}

	std::vector<MS3DVertexWeights> extraWeights;
	if (version == 4 && in.left())
	{
		in.skip(4);
		for (u32 list = 0; list < 4; ++list)
		{
			const s32 count = (s32)in.le32();
			if (count < 0)
				return corrupted();
			for (s32 c = 0; c < count && in.ok(); ++c)
			{
				in.skip(4);
				const s32 length = (s32)in.le32();
				// a length below zero or past the block is damage, not a skip backwards
				if (length < 0 || !in.skip((size_t)length))
					return corrupted();
			}
			if (!in.ok())
				return corrupted();
		}
		if (in.left())
		{
			const s32 subVersion = (s32)in.le32();
			const size_t recordSize = subVersion == 1 ? 6 : 10;
			if (!in.ok() || in.left() < recordSize * vertexCount)
				return corrupted();
			extraWeights.resize(vertexCount);
			for (MS3DVertexWeights& w : extraWeights)
			{
				for (s8& b : w.boneIds)
					b = (s8)in.u8();
				for (u8& v : w.weights)
					v = in.u8();
				in.skip(recordSize - 6);
			}
			if (in.left())
			{
				in.skip(4);
				if (in.left() < (size_t)12 * jointCount)
				{
					os::Printer::log("Loading failed. Corrupted data found", file->getFileName(), ELL_ERROR);
					return false;
				}
			}
		}
	}

	// parents by name; a joint is never its own parent
	core::array<ISkinnedMesh::SJoint*>& joints = AnimatedMesh->getAllJoints();
	for (u32 i = 0; i < joints.size(); ++i)
	{
		for (u32 j = 0; j < joints.size(); ++j)
		{
			if (j != i && joints[j]->Name == parentNames[i])
			{
				joints[j]->Children.push_back(joints[i]);
				break;
			}
		}
	}

	core::array<SSkinMeshBuffer*>& buffers = AnimatedMesh->getMeshBuffers();
	std::vector<std::unordered_map<u64, std::vector<u32>>> lookup(buffers.size());
	{
		// sized once for every corner a buffer may get, rather than rehashed as it grows
		std::vector<size_t> cornersPerBuffer(buffers.size(), 0);
		for (const SGroup& g : groups)
			cornersPerBuffer[g.MaterialIndex] += g.TriangleIndices.size() * 3;
		for (size_t b = 0; b < lookup.size(); ++b)
			lookup[b].reserve(cornersPerBuffer[b]);
	}
	bool warnedCut = false;
	const auto validJoint = [&joints](s32 j) { return j >= 0 && (u32)j < joints.size(); };
	// each group's buffer from the group's own triangles: files need not store them group by group
	for (const SGroup& group : groups)
	{
		SSkinMeshBuffer* buffer = buffers[group.MaterialIndex];
		for (u16 triangle : group.TriangleIndices)
		{
			const SMS3DTriangle& t = triangles[triangle];
			for (s32 k = 2; k >= 0; --k)
			{
				const u16 vi = t.Vertex[k];
				const video::S3DVertex v(vertices[vi].Pos, t.Normal[k], buffer->Material.getDiffuseColor(),
					core::vector2d<f32>(t.U[k], t.V[k]));
				std::vector<u32>& bucket = lookup[group.MaterialIndex][vertexKey(v)];
				u32 index = buffer->StandardVertices.size();
				bool found = false;
				for (u32 candidate : bucket)
				{
					if (sameVertex(buffer->StandardVertices[candidate], v))
					{
						index = candidate;
						found = true;
						break;
					}
				}
				if (!found)
				{
					bucket.push_back(index);
					const s32 b = vertices[vi].Joint;
					const auto weigh = [&](s32 joint, f32 strength) {
						SSkinWeight* w = AnimatedMesh->createWeight(joints[joint]);
						w->BufferIndex = group.MaterialIndex;
						w->VertexIndex = index;
						w->Strength = strength;
					};
					if (extraWeights.empty())
					{
						if (validJoint(b))
							weigh(b, 1.f);
					}
					else
					{
						const MS3DVertexWeights& e = extraWeights[vi];
						f32 rest = 1.f;
						if (validJoint(b) && e.weights[0])
						{
							weigh(b, e.weights[0] / 100.f);
							rest = 1.f - e.weights[0] / 100.f;
						}
						if (validJoint(e.boneIds[0]) && e.weights[1])
						{
							weigh(e.boneIds[0], e.weights[1] / 100.f);
							rest -= e.weights[1] / 100.f;
						}
						if (validJoint(e.boneIds[1]) && e.weights[2])
						{
							weigh(e.boneIds[1], e.weights[2] / 100.f);
							rest -= e.weights[2] / 100.f;
						}
						if (validJoint(e.boneIds[2]) && rest > 0.f)
							weigh(e.boneIds[2], rest);
						if (rest == 1.f && validJoint(b))
							weigh(b, 1.f);
					}
					buffer->StandardVertices.push_back(v);
					if (index >= 65536 && !warnedCut)
					{
						// the index list is 16-bit: kept as the format always stored it
						os::Printer::log("MS3D Loader: more than 65536 vertices in one buffer, indices cut to 16 bits",
							file->getFileName(), ELL_WARNING);
						warnedCut = true;
					}
				}
				buffer->Indices.push_back((u16)index);
			}
		}
	}
	return true;
}

} // namespace scene
} // namespace ruv
