#ifndef KV_TESTS_SKINNEDMESHBUILDER_H_INCLUDED
#define KV_TESTS_SKINNEDMESHBUILDER_H_INCLUDED

// A short description of a joint-and-weight skinned mesh (buffers, joints by parent,
// matrices, keys, weights, extra child links), its compact byte form, and the filling of
// a mesh from it the way a loader does. Tests, the fuzz target, its seed generator and
// the benchmark share it. Header-only, so that programs built without the test support
// library (fuzz, bench, fixture generators) include it directly.

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kvtest
{

struct SkinVertex
{
	float pos[3] = {0, 0, 0};
	float normal[3] = {0, 0, 1};
	uint32_t color = 0xFFFFFFFFu;
	float uv[2] = {0, 0};
};

struct SkinBufferDesc
{
	//! 0 standard, 1 two coordinates, 2 tangents, 3 component arrays (of its two low bits)
	uint8_t vertexType = 0;
	std::vector<SkinVertex> vertices;
	std::vector<uint16_t> indices;
};

//! A key: position and scale use v[0..2], rotation v[0..3] as X, Y, Z, W.
struct SkinKey
{
	float frame = 0;
	float v[4] = {0, 0, 0, 1};
};

struct SkinWeightDesc
{
	uint16_t buffer = 0;
	uint32_t vertex = 0;
	float strength = 1;
};

struct SkinJointDesc
{
	std::string name;
	//! created under this earlier joint; -1 (or a later one) creates a root
	int32_t parent = -1;
	//! copies of this joint; every copy after the first is created under the one before
	uint32_t repeat = 1;
	bool hasLocal = false;
	float local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	bool hasInverse = false;
	float inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	//! joints of the mesh, by creation index (copies counted), appended to the children
	//! after all joints exist: self-links and cycles too; an index naming no joint is dropped
	std::vector<uint32_t> links;
	std::vector<uint32_t> attached;
	std::vector<SkinKey> positions, scales, rotations;
	std::vector<SkinWeightDesc> weights;

	SkinJointDesc& setLocal(const ruv::core::matrix4& m)
	{
		hasLocal = true;
		std::memcpy(local, m.pointer(), sizeof(local));
		return *this;
	}
	SkinJointDesc& setInverse(const ruv::core::matrix4& m)
	{
		hasInverse = true;
		std::memcpy(inverse, m.pointer(), sizeof(inverse));
		return *this;
	}
	SkinJointDesc& position(float frame, float x, float y, float z)
	{
		positions.push_back(key(frame, x, y, z, 0));
		return *this;
	}
	SkinJointDesc& scale(float frame, float x, float y, float z)
	{
		scales.push_back(key(frame, x, y, z, 0));
		return *this;
	}
	SkinJointDesc& rotation(float frame, const ruv::core::quaternion& q)
	{
		rotations.push_back(key(frame, q.X, q.Y, q.Z, q.W));
		return *this;
	}
	SkinJointDesc& weight(uint16_t buffer, uint32_t vertex, float strength)
	{
		SkinWeightDesc w;
		w.buffer = buffer;
		w.vertex = vertex;
		w.strength = strength;
		weights.push_back(w);
		return *this;
	}

	static SkinKey key(float frame, float a, float b, float c, float d)
	{
		SkinKey k;
		k.frame = frame;
		k.v[0] = a;
		k.v[1] = b;
		k.v[2] = c;
		k.v[3] = d;
		return k;
	}
};

struct SkinnedMeshDesc
{
	bool constantInterpolation = false;
	bool updateNormals = false;
	std::vector<SkinBufferDesc> buffers;
	std::vector<SkinJointDesc> joints;

	//! Appends a joint and returns it; the reference holds until the next joint is added.
	SkinJointDesc& joint(const std::string& name, int32_t parent = -1)
	{
		joints.push_back(SkinJointDesc());
		joints.back().name = name;
		joints.back().parent = parent;
		return joints.back();
	}
};

//! Limits of the byte form, so that a decoded description stays small.
struct SkinLimits
{
	static const uint32_t Buffers = 64;
	static const uint32_t Vertices = 65536;
	static const uint32_t Indices = 3 * 65536;
	static const uint32_t Joints = 65536;
	//! keys, weights, links and attachments of all joints together, repeats counted
	static const uint32_t Items = 1u << 18;
	static const uint32_t NameLength = 255;
};

namespace skinbytes
{
inline void putVar(std::string& s, uint32_t v)
{
	while (v >= 0x80)
	{
		s.push_back((char)((v & 0x7F) | 0x80));
		v >>= 7;
	}
	s.push_back((char)v);
}
inline void putU8(std::string& s, uint8_t v)
{
	s.push_back((char)v);
}
inline void putU32(std::string& s, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		s.push_back((char)(v >> (8 * i)));
}
inline void putF(std::string& s, float f)
{
	uint32_t v;
	std::memcpy(&v, &f, 4);
	putU32(s, v);
}
inline void putKeys(std::string& s, const std::vector<SkinKey>& keys, int components)
{
	putVar(s, (uint32_t)keys.size());
	for (const SkinKey& k : keys)
	{
		putF(s, k.frame);
		for (int c = 0; c < components; ++c)
			putF(s, k.v[c]);
	}
}

//! The engine's bounded cursor with the varints and counts of this form.
struct Reader
{
	ruv::core::ByteReader in;
	bool bad = false;

	Reader(const uint8_t* data, size_t size) : in(data, size) {}

	bool ok() const { return !bad && in.ok(); }
	uint8_t u8() { return in.u8(); }
	uint16_t u16() { return in.le16(); }
	uint32_t u32() { return in.le32(); }
	float f() { return in.f32(); }
	uint32_t var()
	{
		uint32_t v = 0;
		for (int shift = 0; shift < 35; shift += 7)
		{
			const uint8_t b = u8();
			if (!ok())
				return 0;
			v |= (uint32_t)(b & 0x7F) << shift;
			if (!(b & 0x80))
				return v;
		}
		bad = true;
		return 0;
	}
	//! A count of records of at least recordBytes each, within the cap and the bytes left.
	uint32_t count(uint32_t cap, size_t recordBytes)
	{
		const uint32_t n = var();
		if (n > cap || ruv::core::CheckedSize::product(n, (ruv::s64)recordBytes, in.left()) < 0)
			bad = true;
		return ok() ? n : 0;
	}
	//! Adds n records of a joint repeated repeat times to the running total of items.
	void addItems(uint64_t& items, uint32_t n, uint32_t repeat)
	{
		items += (uint64_t)n * repeat;
		if (items > SkinLimits::Items)
			bad = true;
	}
	void keys(std::vector<SkinKey>& out, int components, uint64_t& items, uint32_t repeat)
	{
		const uint32_t n = count(SkinLimits::Items, 4u * (1 + components));
		addItems(items, n, repeat);
		out.resize(ok() ? n : 0);
		for (SkinKey& k : out)
		{
			k.frame = f();
			for (int c = 0; c < components; ++c)
				k.v[c] = f();
		}
	}
};

enum JointFlags : uint8_t
{
	JF_NAME = 1,
	JF_LOCAL = 2,
	JF_INVERSE = 4,
	JF_LINKS = 8,
	JF_ATTACHED = 16,
	JF_POSITIONS = 32,
	JF_SCALES = 64,
	JF_ROTATIONS = 128
};
} // namespace skinbytes

//! The byte form: mesh flags, buffers, then joint records (little endian, counts as
//! 7-bit varints). A record with a repeat count stands for a chain of copies.
inline std::string encodeSkinnedMesh(const SkinnedMeshDesc& d)
{
	using namespace skinbytes;
	std::string s;
	putU8(s, (uint8_t)((d.constantInterpolation ? 1 : 0) | (d.updateNormals ? 2 : 0)));
	putVar(s, (uint32_t)d.buffers.size());
	for (const SkinBufferDesc& b : d.buffers)
	{
		putU8(s, b.vertexType);
		putVar(s, (uint32_t)b.vertices.size());
		for (const SkinVertex& v : b.vertices)
		{
			for (float x : v.pos)
				putF(s, x);
			for (float x : v.normal)
				putF(s, x);
			putU32(s, v.color);
			putF(s, v.uv[0]);
			putF(s, v.uv[1]);
		}
		putVar(s, (uint32_t)b.indices.size());
		for (uint16_t i : b.indices)
		{
			putU8(s, (uint8_t)i);
			putU8(s, (uint8_t)(i >> 8));
		}
	}
	putVar(s, (uint32_t)d.joints.size());
	for (const SkinJointDesc& j : d.joints)
	{
		putVar(s, j.repeat);
		putVar(s, j.parent < 0 ? 0u : (uint32_t)j.parent + 1);
		uint8_t flags = 0;
		flags |= j.name.empty() ? 0 : JF_NAME;
		flags |= j.hasLocal ? JF_LOCAL : 0;
		flags |= j.hasInverse ? JF_INVERSE : 0;
		flags |= j.links.empty() ? 0 : JF_LINKS;
		flags |= j.attached.empty() ? 0 : JF_ATTACHED;
		flags |= j.positions.empty() ? 0 : JF_POSITIONS;
		flags |= j.scales.empty() ? 0 : JF_SCALES;
		flags |= j.rotations.empty() ? 0 : JF_ROTATIONS;
		putU8(s, flags);
		if (flags & JF_NAME)
		{
			putVar(s, (uint32_t)j.name.size());
			s += j.name;
		}
		if (flags & JF_LOCAL)
			for (float x : j.local)
				putF(s, x);
		if (flags & JF_INVERSE)
			for (float x : j.inverse)
				putF(s, x);
		if (flags & JF_LINKS)
		{
			putVar(s, (uint32_t)j.links.size());
			for (uint32_t l : j.links)
				putVar(s, l);
		}
		if (flags & JF_ATTACHED)
		{
			putVar(s, (uint32_t)j.attached.size());
			for (uint32_t a : j.attached)
				putVar(s, a);
		}
		if (flags & JF_POSITIONS)
			putKeys(s, j.positions, 3);
		if (flags & JF_SCALES)
			putKeys(s, j.scales, 3);
		if (flags & JF_ROTATIONS)
			putKeys(s, j.rotations, 4);
		putVar(s, (uint32_t)j.weights.size());
		for (const SkinWeightDesc& w : j.weights)
		{
			putU8(s, (uint8_t)w.buffer);
			putU8(s, (uint8_t)(w.buffer >> 8));
			putVar(s, w.vertex);
			putF(s, w.strength);
		}
	}
	return s;
}

//! Reads the byte form; false on cut input or a count beyond the limits. used, when
//! given, receives the number of bytes the description took.
inline bool decodeSkinnedMesh(const uint8_t* data, size_t size, SkinnedMeshDesc& d, size_t* used = nullptr)
{
	using namespace skinbytes;
	Reader r(data, size);
	d = SkinnedMeshDesc();
	const uint8_t meshFlags = r.u8();
	d.constantInterpolation = (meshFlags & 1) != 0;
	d.updateNormals = (meshFlags & 2) != 0;

	d.buffers.resize(r.count(SkinLimits::Buffers, 2));
	for (SkinBufferDesc& b : d.buffers)
	{
		b.vertexType = r.u8();
		b.vertices.resize(r.count(SkinLimits::Vertices, 36));
		for (SkinVertex& v : b.vertices)
		{
			for (float& x : v.pos)
				x = r.f();
			for (float& x : v.normal)
				x = r.f();
			v.color = r.u32();
			v.uv[0] = r.f();
			v.uv[1] = r.f();
		}
		b.indices.resize(r.count(SkinLimits::Indices, 2));
		for (uint16_t& i : b.indices)
			i = r.u16();
		if (!r.ok())
			return false;
	}

	d.joints.resize(r.count(SkinLimits::Joints, 4));
	uint64_t joints = 0;
	uint64_t items = 0;
	for (SkinJointDesc& j : d.joints)
	{
		j.repeat = r.var();
		if (j.repeat == 0)
			j.repeat = 1;
		joints += j.repeat;
		if (joints > SkinLimits::Joints)
			return false;
		const uint32_t parent = r.var();
		j.parent = parent == 0 || parent > SkinLimits::Joints ? -1 : (int32_t)(parent - 1);
		const uint8_t flags = r.u8();
		if (flags & JF_NAME)
		{
			j.name.resize(r.count(SkinLimits::NameLength, 1));
			for (char& c : j.name)
				c = (char)r.u8();
		}
		if (flags & JF_LOCAL)
		{
			j.hasLocal = true;
			for (float& x : j.local)
				x = r.f();
		}
		if (flags & JF_INVERSE)
		{
			j.hasInverse = true;
			for (float& x : j.inverse)
				x = r.f();
		}
		auto indices = [&](std::vector<uint32_t>& out) {
			const uint32_t n = r.count(SkinLimits::Items, 1);
			r.addItems(items, n, j.repeat);
			out.resize(r.ok() ? n : 0);
			for (uint32_t& v : out)
				v = r.var();
		};
		if (flags & JF_LINKS)
			indices(j.links);
		if (flags & JF_ATTACHED)
			indices(j.attached);
		if (flags & JF_POSITIONS)
			r.keys(j.positions, 3, items, j.repeat);
		if (flags & JF_SCALES)
			r.keys(j.scales, 3, items, j.repeat);
		if (flags & JF_ROTATIONS)
			r.keys(j.rotations, 4, items, j.repeat);
		const uint32_t weights = r.count(SkinLimits::Items, 7);
		r.addItems(items, weights, j.repeat);
		j.weights.resize(r.ok() ? weights : 0);
		for (SkinWeightDesc& w : j.weights)
		{
			w.buffer = r.u16();
			w.vertex = r.var();
			w.strength = r.f();
		}
		if (!r.ok())
			return false;
	}
	if (used)
		*used = r.in.pos();
	return r.ok();
}

//! A strip of four unit quads along x (x 0 to 4, y 0 to 1, red, standard vertices) over two
//! joints: "root" at the origin holds the vertices up to x = 2, "bend" at (2, 0, 0) those
//! beyond, and turns from no rotation at frame 0 to 90 degrees about z at frame 10.
inline SkinnedMeshDesc skinnedStrip()
{
	SkinnedMeshDesc d;
	d.buffers.resize(1);
	SkinBufferDesc& b = d.buffers[0];
	for (int x = 0; x <= 4; ++x)
		for (int y = 0; y <= 1; ++y)
		{
			SkinVertex v;
			v.pos[0] = (float)x;
			v.pos[1] = (float)y;
			v.color = 0xFF0000FFu; // red, alpha 255, in the engine's byte order
			v.uv[0] = x / 4.f;
			v.uv[1] = (float)y;
			b.vertices.push_back(v);
		}
	for (uint16_t q = 0; q < 4; ++q)
	{
		const uint16_t c = (uint16_t)(2 * q);
		const uint16_t quad[6] = {c, (uint16_t)(c + 2), (uint16_t)(c + 3), c, (uint16_t)(c + 3), (uint16_t)(c + 1)};
		b.indices.insert(b.indices.end(), quad, quad + 6);
	}
	SkinJointDesc& root = d.joint("root");
	for (uint32_t v = 0; v < 6; ++v)
		root.weight(0, v, 1.f);
	ruv::core::matrix4 at;
	at.setTranslation(ruv::core::vector3d<ruv::f32>(2, 0, 0));
	SkinJointDesc& bend = d.joint("bend", 0);
	bend.setLocal(at);
	for (uint32_t v = 6; v < 10; ++v)
		bend.weight(0, v, 1.f);
	bend.position(0, 2, 0, 0);
	bend.rotation(0, ruv::core::quaternion(0, 0, 0, 1));
	bend.rotation(10, ruv::core::quaternion(0, 0, 0.70710678f, 0.70710678f));
	return d;
}

//! A new mesh filled from the description as a loader fills one: buffers, joints (each
//! created under its parent), keys and weights, then the extra child links. Not finalized.
inline ruv::scene::CSkinnedMesh* buildSkinnedMesh(const SkinnedMeshDesc& d)
{
	using namespace ruv;
	scene::CSkinnedMesh* mesh = new (EMH_DEFAULT) scene::CSkinnedMesh();
	mesh->setInterpolationMode(d.constantInterpolation ? scene::EIM_CONSTANT : scene::EIM_LINEAR);
	mesh->updateNormalsWhenAnimating(d.updateNormals);

	for (const SkinBufferDesc& b : d.buffers)
	{
		scene::SSkinMeshBuffer* buffer = mesh->createBuffer();
		// the two low bits: every value of the vertex type and no other
		buffer->VertexType = (video::E_VERTEX_TYPE)(b.vertexType & 3);
		for (const SkinVertex& sv : b.vertices)
		{
			const video::S3DVertex v(sv.pos[0], sv.pos[1], sv.pos[2], sv.normal[0], sv.normal[1], sv.normal[2],
				video::SColor(sv.color), sv.uv[0], sv.uv[1]);
			if (buffer->VertexType == video::EVT_2TCOORDS)
				buffer->TwoTCoordVertices.push_back(
					video::S3DVertex2TCoords(v.Pos, v.Normal, v.Color, v.TCoords, v.TCoords));
			else if (buffer->VertexType == video::EVT_TANGENTS)
				buffer->TangentVertices.push_back(video::S3DVertexTangents(v.Pos, v.Normal, v.Color, v.TCoords));
			else
				buffer->StandardVertices.push_back(v);
		}
		for (uint16_t i : b.indices)
			buffer->Indices.push_back(i);
	}

	// joint i of the description is the first of its copies
	std::vector<scene::ISkinnedMesh::SJoint*> made;
	std::vector<size_t> first;
	for (const SkinJointDesc& jd : d.joints)
	{
		first.push_back(made.size());
		scene::ISkinnedMesh::SJoint* parent = 0;
		if (jd.parent >= 0 && (size_t)jd.parent < first.size() - 1)
			parent = made[first[jd.parent]];
		for (uint32_t c = 0; c < jd.repeat; ++c)
		{
			scene::ISkinnedMesh::SJoint* j = mesh->createJoint(parent);
			j->Name = jd.name.c_str();
			if (jd.hasLocal)
				std::memcpy(j->LocalMatrix.pointer(), jd.local, sizeof(jd.local));
			if (jd.hasInverse)
				std::memcpy(j->GlobalInverseMatrix.pointer(), jd.inverse, sizeof(jd.inverse));
			for (uint32_t a : jd.attached)
				j->AttachedBuffers.push_back(a);
			for (const SkinKey& k : jd.positions)
			{
				scene::ISkinnedMesh::SPositionKey* key = mesh->createPositionKey(j);
				key->Frame = k.frame;
				key->Position.set(k.v[0], k.v[1], k.v[2]);
			}
			for (const SkinKey& k : jd.scales)
			{
				scene::ISkinnedMesh::SScaleKey* key = mesh->createScaleKey(j);
				key->Frame = k.frame;
				key->Scale.set(k.v[0], k.v[1], k.v[2]);
			}
			for (const SkinKey& k : jd.rotations)
			{
				scene::ISkinnedMesh::SRotationKey* key = mesh->createRotationKey(j);
				key->Frame = k.frame;
				key->Rotation.set(k.v[0], k.v[1], k.v[2], k.v[3]);
			}
			for (const SkinWeightDesc& wd : jd.weights)
			{
				scene::SSkinWeight* w = mesh->createWeight(j);
				w->BufferIndex = wd.buffer;
				w->VertexIndex = wd.vertex;
				w->Strength = wd.strength;
			}
			made.push_back(j);
			parent = j;
		}
	}
	// links name joints of the mesh by their index in creation order
	for (size_t i = 0; i < d.joints.size(); ++i)
		for (uint32_t l : d.joints[i].links)
			if (l < made.size())
				made[first[i]]->Children.push_back(made[l]);
	return mesh;
}

//! Drops the mesh it owns.
struct SkinnedMeshDropper
{
	void operator()(ruv::scene::CSkinnedMesh* m) const { m->drop(); }
};
typedef std::unique_ptr<ruv::scene::CSkinnedMesh, SkinnedMeshDropper> SkinnedMeshPtr;

} // namespace kvtest

#endif
