#include "engine/mesh/CMeshManipulator.h"

#include "engine/core/CMatrix4.h"
#include "engine/core/ruvMemory.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"

#include <cmath>

namespace ruv
{
namespace scene
{

namespace
{
// The box around all buffers' boxes; a mesh without buffers keeps the unit box.
core::aabbox3d<f32> unionOfBufferBoxes(IMesh* mesh)
{
	core::aabbox3d<f32> box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f);
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		if (b == 0)
			box = mesh->getMeshBuffer(b)->getBoundingBox();
		else
			box.addInternalBox(mesh->getMeshBuffer(b)->getBoundingBox());
	}
	return box;
}

typedef core::vector3d<f32> vec3;
typedef core::vector2d<f32> vec2;

//! The largest index count a converter that gives every index its own vertex can take:
//! vertex number 65,535 is the last a 16-bit index reaches.
const u32 MAX_EXPANDED_INDICES = 65536;

bool isFixedVertexType(video::E_VERTEX_TYPE type)
{
	return type == video::EVT_STANDARD || type == video::EVT_2TCOORDS || type == video::EVT_TANGENTS;
}

//! The fields every fixed vertex type starts with, vertex i of a buffer of a fixed type.
video::S3DVertex& baseVertex(void* vertices, video::E_VERTEX_TYPE type, u32 i)
{
	return *(video::S3DVertex*)((u8*)vertices + (size_t)i * video::getVertexPitchFromType(type));
}

//! The triangle walk of every operation: the index triples of the buffer whose three
//! vertices exist. Returns false for a triple that names a vertex past the end.
struct TriangleWalk
{
	explicit TriangleWalk(const IMeshBuffer* b)
		: Indices(b->getIndices()), VertexCount(b->getVertexCount()),
		  Count(b->getIndices() ? b->getIndexCount() / 3 : 0)
	{
	}

	bool get(u32 t, u32 idx[3]) const
	{
		idx[0] = Indices[3 * t];
		idx[1] = Indices[3 * t + 1];
		idx[2] = Indices[3 * t + 2];
		// guards against indices that point past the vertices
		return idx[0] < VertexCount && idx[1] < VertexCount && idx[2] < VertexCount;
	}

	const u16* Indices;
	u32 VertexCount;
	u32 Count;
};

//! The three positions of a triangle, or false when the buffer cannot give them as floats.
bool getPositions(const IMeshBuffer* b, const u32 idx[3], vec3 p[3])
{
	for (u32 k = 0; k < 3; ++k)
	{
		const vec3* q = b->getPosition(idx[k]);
		if (!q)
			return false;
		p[k] = *q;
	}
	return true;
}

vec3 faceNormal(const vec3& p0, const vec3& p1, const vec3& p2)
{
	vec3 n = (p2 - p0).crossProduct(p1 - p0);
	n.normalize();
	return n;
}

void logBadTriangles()
{
	os::Printer::log("Triangles left out, vertex index out of range", ELL_ERROR);
}

void logUnsupportedType()
{
	os::Printer::log("Mesh buffer left out, vertex type unsupported", ELL_ERROR);
}

void logTooManyIndices()
{
	os::Printer::log("Mesh buffer left out, too many indices for 16-bit vertex numbers", ELL_ERROR);
}

//! A source buffer a converter can read: a fixed vertex type and data it can reach.
//! Logs and returns false otherwise.
bool canConvert(const IMeshBuffer* b, bool expanding)
{
	if (!isFixedVertexType(b->getVertexType()))
	{
		logUnsupportedType();
		return false;
	}
	if (expanding && b->getIndexCount() > MAX_EXPANDED_INDICES)
	{
		logTooManyIndices();
		return false;
	}
	return true;
}

//! Hands the new buffer to the mesh, which keeps the only reference.
void addAndDrop(SMesh* mesh, IMeshBuffer* buffer)
{
	mesh->addMeshBuffer(buffer);
	buffer->drop();
}

template <class T>
IMeshBuffer* copyBuffer(const IMeshBuffer* src)
{
	CMeshBuffer<T>* b = new (EMH_DEFAULT) CMeshBuffer<T>();
	b->Material = src->getMaterial();
	// Read through the interface so that any buffer of a fixed vertex type can be copied,
	// not only the engine's own buffer class.
	const T* v = (const T*)src->getVertices();
	const u32 vc = v ? src->getVertexCount() : 0;
	b->Vertices.reallocate(vc);
	for (u32 i = 0; i < vc; ++i)
		b->Vertices.push_back(v[i]);
	const u16* idx = src->getIndices();
	const u32 ic = idx ? src->getIndexCount() : 0;
	b->Indices.reallocate(ic);
	for (u32 i = 0; i < ic; ++i)
		b->Indices.push_back(idx[i]);
	b->BoundingBox = src->getBoundingBox();
	b->MappingHint_Vertex = src->getHardwareMappingHint_Vertex();
	b->MappingHint_Index = src->getHardwareMappingHint_Index();
	b->ChangedID_Vertex = src->getChangedID_Vertex();
	b->ChangedID_Index = src->getChangedID_Index();
	return b;
}

//! Converts one vertex of a fixed type into the target type T.
template <class T>
T convertVertex(const void* vertices, video::E_VERTEX_TYPE type, u32 i);

template <>
video::S3DVertex convertVertex<video::S3DVertex>(const void* vertices, video::E_VERTEX_TYPE type, u32 i)
{
	return baseVertex((void*)vertices, type, i);
}

template <>
video::S3DVertex2TCoords convertVertex<video::S3DVertex2TCoords>(const void* vertices, video::E_VERTEX_TYPE type,
                                                                 u32 i)
{
	if (type == video::EVT_2TCOORDS)
		return ((const video::S3DVertex2TCoords*)vertices)[i];
	const video::S3DVertex& v = baseVertex((void*)vertices, type, i);
	return video::S3DVertex2TCoords(v.Pos, v.Normal, v.Color, v.TCoords, v.TCoords);
}

template <>
video::S3DVertexTangents convertVertex<video::S3DVertexTangents>(const void* vertices, video::E_VERTEX_TYPE type,
                                                                 u32 i)
{
	if (type == video::EVT_TANGENTS)
		return ((const video::S3DVertexTangents*)vertices)[i];
	const video::S3DVertex& v = baseVertex((void*)vertices, type, i);
	return video::S3DVertexTangents(v.Pos, v.Normal, v.Color, v.TCoords);
}

//! One new buffer of type T in which every triangle of the source has vertices of its own,
//! numbered 0, 1, 2, ... in index order.
template <class T>
CMeshBuffer<T>* expandBuffer(const IMeshBuffer* src)
{
	CMeshBuffer<T>* b = new (EMH_DEFAULT) CMeshBuffer<T>();
	b->Material = src->getMaterial();
	const u32 n = src->getIndexCount();
	b->Vertices.reallocate(n);
	b->Indices.reallocate(n);
	const void* v = src->getVertices();
	const video::E_VERTEX_TYPE type = src->getVertexType();
	TriangleWalk walk(src);
	if (!v)
		walk.VertexCount = 0;
	bool bad = false;
	for (u32 t = 0; t < walk.Count; ++t)
	{
		u32 idx[3];
		if (!walk.get(t, idx))
		{
			bad = true;
			continue;
		}
		for (u32 k = 0; k < 3; ++k)
		{
			b->Indices.push_back((u16)b->Vertices.size());
			b->Vertices.push_back(convertVertex<T>(v, type, idx[k]));
		}
	}
	if (bad)
		logBadTriangles();
	b->BoundingBox = src->getBoundingBox();
	return b;
}

template <class T>
IMeshBuffer* uniqueBuffer(const IMeshBuffer* src)
{
	return expandBuffer<T>(src);
}

//! Equality of the welding rule: a <= b + e and a >= b - e.
inline bool within(f32 a, f32 b, f32 e)
{
	return a <= b + e && a >= b - e;
}

inline bool within(const vec3& a, const vec3& b, f32 e)
{
	return within(a.X, b.X, e) && within(a.Y, b.Y, e) && within(a.Z, b.Z, e);
}

inline bool within(const vec2& a, const vec2& b, f32 e)
{
	return within(a.X, b.X, e) && within(a.Y, b.Y, e);
}

const f32 TCOORD_TOLERANCE = 0.000001f;

inline bool sameVertex(const video::S3DVertex& a, const video::S3DVertex& b, f32 d)
{
	return within(a.Pos, b.Pos, d) && within(a.Normal, b.Normal, d) && within(a.TCoords, b.TCoords, TCOORD_TOLERANCE) &&
		a.Color.color == b.Color.color;
}

inline bool sameVertex(const video::S3DVertex2TCoords& a, const video::S3DVertex2TCoords& b, f32 d)
{
	return sameVertex((const video::S3DVertex&)a, (const video::S3DVertex&)b, d) &&
		within(a.TCoords2, b.TCoords2, TCOORD_TOLERANCE);
}

inline bool sameVertex(const video::S3DVertexTangents& a, const video::S3DVertexTangents& b, f32 d)
{
	return sameVertex((const video::S3DVertex&)a, (const video::S3DVertex&)b, d) && within(a.Tangent, b.Tangent, d) &&
		within(a.Binormal, b.Binormal, d);
}

//! Welds one buffer into a new one added to the mesh; remap is scratch of the caller's.
template <class T>
void weldBuffer(SMesh* mesh, const IMeshBuffer* src, f32 tolerance, core::array<u32>& remap)
{
	CMeshBuffer<T>* b = new (EMH_DEFAULT) CMeshBuffer<T>();
	b->Material = src->getMaterial();
	b->BoundingBox = src->getBoundingBox();
	addAndDrop(mesh, b);

	const T* v = (const T*)src->getVertices();
	const u32 vc = v ? src->getVertexCount() : 0;
	remap.set_used(vc);
	b->Vertices.reallocate(vc);
	// Every vertex is compared with every earlier one, kept or not; the first match wins,
	// so a chain of near vertices collapses onto its first vertex.
	for (u32 j = 0; j < vc; ++j)
	{
		u32 k = 0;
		for (; k < j; ++k)
			if (sameVertex(v[k], v[j], tolerance))
				break;
		if (k < j)
			remap[j] = remap[k];
		else
		{
			remap[j] = b->Vertices.size();
			b->Vertices.push_back(v[j]);
		}
	}

	TriangleWalk walk(src);
	walk.VertexCount = vc;
	b->Indices.reallocate(walk.Count * 3);
	bool bad = false;
	for (u32 t = 0; t < walk.Count; ++t)
	{
		u32 idx[3];
		if (!walk.get(t, idx))
		{
			bad = true;
			continue;
		}
		for (u32 k = 0; k < 3; ++k)
			b->Indices.push_back((u16)remap[idx[k]]);
	}
	if (bad)
		logBadTriangles();
}

} // namespace

void CMeshManipulator::flipSurfaces(IMesh* mesh) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		u16* idx = buffer->getIndices();
		if (!idx)
			continue;
		const u32 n = buffer->getIndexCount() / 3 * 3;
		for (u32 i = 0; i < n; i += 3)
		{
			const u16 t = idx[i + 1];
			idx[i + 1] = idx[i + 2];
			idx[i + 2] = t;
		}
	}
}

void CMeshManipulator::setVertexColorAlpha(IMesh* mesh, s32 alpha) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		const video::E_VERTEX_TYPE type = buffer->getVertexType();
		void* v = buffer->getVertices();
		if (!isFixedVertexType(type) || !v)
			continue;
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
			baseVertex(v, type, i).Color.setAlpha((u32)alpha);
	}
}

void CMeshManipulator::setVertexColors(IMesh* mesh, video::SColor color) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		const video::E_VERTEX_TYPE type = buffer->getVertexType();
		void* v = buffer->getVertices();
		if (!isFixedVertexType(type) || !v)
			continue;
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
			baseVertex(v, type, i).Color = color;
	}
}

void CMeshManipulator::recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		recalculateNormals(mesh->getMeshBuffer(b), smooth, angleWeighted);
}

void CMeshManipulator::getAngleWeights(const vec3& p0, const vec3& p1, const vec3& p2, f32 weights[3])
{
	const f32 a2 = p1.getDistanceFromSQ(p2);
	const f32 b2 = p0.getDistanceFromSQ(p2);
	const f32 c2 = p0.getDistanceFromSQ(p1);
	const f32 a = std::sqrt(a2);
	const f32 b = std::sqrt(b2);
	const f32 c = std::sqrt(c2);
	// A corner with a zero-length side has no angle, and rounding can push the law of
	// cosines just outside [-1, 1]: both would give NaN normals.
	const auto angle = [](f32 num, f32 s, f32 t) -> f32 {
		if (s == 0.f || t == 0.f)
			return 0.f;
		return std::acos(core::clamp(num / (2.f * s * t), -1.f, 1.f));
	};
	weights[0] = angle(b2 + c2 - a2, b, c);
	weights[1] = angle(a2 + c2 - b2, a, c);
	weights[2] = angle(a2 + b2 - c2, a, b);
}

void CMeshManipulator::recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const
{
	if (!buffer)
		return;
	TriangleWalk walk(buffer);
	const u32 vc = buffer->getVertexCount();

	if (smooth)
		for (u32 i = 0; i < vc; ++i)
			if (vec3* n = buffer->getNormal(i))
				n->set(0.f, 0.f, 0.f);

	for (u32 t = 0; t < walk.Count; ++t)
	{
		u32 idx[3];
		vec3 p[3];
		if (!walk.get(t, idx) || !getPositions(buffer, idx, p))
			continue;
		const vec3 n = faceNormal(p[0], p[1], p[2]);
		f32 w[3] = {1.f, 1.f, 1.f};
		if (smooth && angleWeighted)
			getAngleWeights(p[0], p[1], p[2], w);
		for (u32 k = 0; k < 3; ++k)
		{
			vec3* target = buffer->getNormal(idx[k]);
			if (!target)
				continue;
			if (smooth)
				*target += n * w[k];
			else
				*target = n;
		}
	}

	if (smooth)
		for (u32 i = 0; i < vc; ++i)
			if (vec3* n = buffer->getNormal(i))
				n->normalize();
}

void CMeshManipulator::scale(IMesh* mesh, const vec3& factor) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		scale(mesh->getMeshBuffer(b), factor);
	mesh->setBoundingBox(unionOfBufferBoxes(mesh));
}

void CMeshManipulator::scale(IMeshBuffer* buffer, const vec3& factor) const
{
	if (!buffer)
		return;
	core::aabbox3d<f32> box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f);
	bool first = true;
	for (u32 i = 0; i < buffer->getVertexCount(); ++i)
	{
		vec3* p = buffer->getPosition(i);
		if (!p)
			continue;
		*p *= factor;
		if (first)
			box.reset(*p);
		else
			box.addInternalPoint(*p);
		first = false;
	}
	buffer->setBoundingBox(box);
}

void CMeshManipulator::scaleTCoords(IMesh* mesh, const vec2& factor, u32 level) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		scaleTCoords(mesh->getMeshBuffer(b), factor, level);
}

void CMeshManipulator::scaleTCoords(IMeshBuffer* buffer, const vec2& factor, u32 level) const
{
	if (!buffer)
		return;
	const u32 vc = buffer->getVertexCount();
	if (level == 1)
	{
		for (u32 i = 0; i < vc; ++i)
			if (vec2* tc = buffer->getTCoords(i, 0))
				*tc *= factor;
		return;
	}
	video::S3DVertex2TCoords* v = (video::S3DVertex2TCoords*)buffer->getVertices();
	if (buffer->getVertexType() != video::EVT_2TCOORDS || !v)
		return;
	for (u32 i = 0; i < vc; ++i)
		v[i].TCoords2 *= factor;
}

void CMeshManipulator::transform(IMesh* mesh, const core::CMatrix4<f32>& m) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		transform(mesh->getMeshBuffer(b), m);
	mesh->setBoundingBox(unionOfBufferBoxes(mesh));
}

void CMeshManipulator::transform(IMeshBuffer* buffer, const core::CMatrix4<f32>& matrix) const
{
	if (!buffer || buffer->getVertexCount() == 0)
		return;
	const f32* m = matrix.pointer();
	core::aabbox3d<f32> box;
	bool first = true;
	for (u32 i = 0; i < buffer->getVertexCount(); ++i)
	{
		if (vec3* p = buffer->getPosition(i))
		{
			const vec3 q = *p;
			p->X = q.X * m[0] + q.Y * m[4] + q.Z * m[8] + m[12];
			p->Y = q.X * m[1] + q.Y * m[5] + q.Z * m[9] + m[13];
			p->Z = q.X * m[2] + q.Y * m[6] + q.Z * m[10] + m[14];
			if (first)
				box.reset(*p);
			else
				box.addInternalPoint(*p);
			first = false;
		}
		// Normals go through the matrix itself, not its inverse transpose: a non-uniform
		// scale tilts them, as callers of this engine expect.
		if (vec3* n = buffer->getNormal(i))
		{
			const vec3 q = *n;
			n->X = q.X * m[0] + q.Y * m[4] + q.Z * m[8];
			n->Y = q.X * m[1] + q.Y * m[5] + q.Z * m[9];
			n->Z = q.X * m[2] + q.Y * m[6] + q.Z * m[10];
			n->normalize();
		}
	}
	if (!first)
		buffer->setBoundingBox(box);
}

IMesh* CMeshManipulator::createMeshCopy(IMesh* mesh) const
{
	if (!mesh)
		return 0;
	SMesh* clone = new (EMH_DEFAULT) SMesh();
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* src = mesh->getMeshBuffer(b);
		IMeshBuffer* copy = 0;
		switch (src->getVertexType())
		{
		case video::EVT_STANDARD:
			copy = copyBuffer<video::S3DVertex>(src);
			break;
		case video::EVT_2TCOORDS:
			copy = copyBuffer<video::S3DVertex2TCoords>(src);
			break;
		case video::EVT_TANGENTS:
			copy = copyBuffer<video::S3DVertexTangents>(src);
			break;
		default:
			break;
		}
		if (copy)
			addAndDrop(clone, copy);
	}
	clone->BoundingBox = mesh->getBoundingBox();
	return clone;
}

void CMeshManipulator::makePlanarTextureMapping(IMesh* mesh, f32 resolution) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		TriangleWalk walk(buffer);
		for (u32 t = 0; t < walk.Count; ++t)
		{
			u32 idx[3];
			vec3 p[3];
			if (!walk.get(t, idx) || !getPositions(buffer, idx, p))
				continue;
			const vec3 n = faceNormal(p[0], p[1], p[2]);
			const f32 ax = std::fabs(n.X), ay = std::fabs(n.Y), az = std::fabs(n.Z);
			for (u32 k = 0; k < 3; ++k)
			{
				vec2* tc = buffer->getTCoords(idx[k], 0);
				if (!tc)
					continue;
				if (ax > ay && ax > az)
					tc->set(p[k].Y * resolution, p[k].Z * resolution);
				else if (ay > ax && ay > az)
					tc->set(p[k].X * resolution, p[k].Z * resolution);
				else
					tc->set(p[k].X * resolution, p[k].Y * resolution);
			}
		}
	}
}

void CMeshManipulator::calculateTangents(vec3& normal, vec3& tangent, vec3& binormal, const vec3& vt1,
                                         const vec3& vt2, const vec3& vt3, const vec2& tc1, const vec2& tc2,
                                         const vec2& tc3)
{
	const vec3 v1 = vt1 - vt2;
	const vec3 v2 = vt3 - vt1;
	normal = v1.crossProduct(v2);
	normal.normalize();

	const f32 deltaX1 = tc1.X - tc2.X;
	const f32 deltaX2 = tc3.X - tc1.X;
	binormal = (v1 * deltaX2) - (v2 * deltaX1);
	binormal.normalize();

	const f32 deltaY1 = tc1.Y - tc2.Y;
	const f32 deltaY2 = tc3.Y - tc1.Y;
	tangent = (v1 * deltaY2) - (v2 * deltaY1);
	tangent.normalize();

	if (binormal.crossProduct(tangent).dotProduct(normal) < 0.f)
	{
		tangent *= -1.f;
		binormal *= -1.f;
	}
}

IMesh* CMeshManipulator::createMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth,
                                                bool angleWeighted) const
{
	if (!mesh)
		return 0;
	SMesh* clone = new (EMH_DEFAULT) SMesh();
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* src = mesh->getMeshBuffer(b);
		if (canConvert(src, true))
			addAndDrop(clone, expandBuffer<video::S3DVertexTangents>(src));
	}
	clone->BoundingBox = mesh->getBoundingBox();

	for (u32 b = 0; b < clone->getMeshBufferCount(); ++b)
	{
		SMeshBufferTangents* buffer = (SMeshBufferTangents*)clone->MeshBuffers[b];
		video::S3DVertexTangents* v = buffer->Vertices.pointer();
		const u32 vc = buffer->Vertices.size();
		const u32 triangles = vc / 3;

		if (smooth)
			for (u32 i = 0; i < vc; ++i)
			{
				v[i].Tangent.set(0.f, 0.f, 0.f);
				v[i].Binormal.set(0.f, 0.f, 0.f);
				if (recalculateNormals)
					v[i].Normal.set(0.f, 0.f, 0.f);
			}

		for (u32 t = 0; t < triangles; ++t)
		{
			video::S3DVertexTangents* c[3] = {&v[3 * t], &v[3 * t + 1], &v[3 * t + 2]};
			vec3 n[3], tan[3], bin[3];
			for (u32 k = 0; k < 3; ++k)
			{
				const u32 k1 = (k + 1) % 3, k2 = (k + 2) % 3;
				calculateTangents(n[k], tan[k], bin[k], c[k]->Pos, c[k1]->Pos, c[k2]->Pos, c[k]->TCoords,
				                  c[k1]->TCoords, c[k2]->TCoords);
			}
			if (!smooth)
			{
				for (u32 k = 0; k < 3; ++k)
				{
					c[k]->Tangent = tan[k];
					c[k]->Binormal = bin[k];
					if (recalculateNormals)
						c[k]->Normal = n[k];
				}
				continue;
			}
			const f32 e = 0.000001f;
			if (c[0]->Pos.equals(c[1]->Pos, e) || c[0]->Pos.equals(c[2]->Pos, e) || c[1]->Pos.equals(c[2]->Pos, e))
				continue;
			f32 w[3] = {1.f, 1.f, 1.f};
			if (angleWeighted)
				getAngleWeights(c[0]->Pos, c[1]->Pos, c[2]->Pos, w);
			for (u32 k = 0; k < 3; ++k)
			{
				c[k]->Tangent += tan[k] * w[k];
				c[k]->Binormal += bin[k] * w[k];
				if (recalculateNormals)
					c[k]->Normal += n[k] * w[k];
			}
		}

		if (smooth)
			for (u32 i = 0; i < vc; ++i)
			{
				if (recalculateNormals)
					v[i].Normal.normalize();
				v[i].Tangent.normalize();
				v[i].Binormal.normalize();
			}
	}
	return clone;
}

IMesh* CMeshManipulator::createMeshWith2TCoords(IMesh* mesh) const
{
	if (!mesh)
		return 0;
	SMesh* clone = new (EMH_DEFAULT) SMesh();
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* src = mesh->getMeshBuffer(b);
		if (canConvert(src, true))
			addAndDrop(clone, expandBuffer<video::S3DVertex2TCoords>(src));
	}
	clone->BoundingBox = mesh->getBoundingBox();
	return clone;
}

IMesh* CMeshManipulator::createMeshUniquePrimitives(IMesh* mesh) const
{
	if (!mesh)
		return 0;
	SMesh* clone = new (EMH_DEFAULT) SMesh();
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* src = mesh->getMeshBuffer(b);
		const video::E_VERTEX_TYPE type = src->getVertexType();
		if (!isFixedVertexType(type))
			continue;
		if (src->getIndexCount() > MAX_EXPANDED_INDICES)
		{
			logTooManyIndices();
			continue;
		}
		IMeshBuffer* unique = 0;
		if (type == video::EVT_STANDARD)
			unique = uniqueBuffer<video::S3DVertex>(src);
		else if (type == video::EVT_2TCOORDS)
			unique = uniqueBuffer<video::S3DVertex2TCoords>(src);
		else
			unique = uniqueBuffer<video::S3DVertexTangents>(src);
		addAndDrop(clone, unique);
	}
	clone->BoundingBox = mesh->getBoundingBox();
	return clone;
}

IMesh* CMeshManipulator::createMeshWelded(IMesh* mesh, f32 tolerance) const
{
	if (!mesh)
		return 0;
	SMesh* clone = new (EMH_DEFAULT) SMesh();
	clone->BoundingBox = mesh->getBoundingBox();
	core::array<u32> remap;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* src = mesh->getMeshBuffer(b);
		switch (src->getVertexType())
		{
		case video::EVT_STANDARD:
			weldBuffer<video::S3DVertex>(clone, src, tolerance, remap);
			break;
		case video::EVT_2TCOORDS:
			weldBuffer<video::S3DVertex2TCoords>(clone, src, tolerance, remap);
			break;
		case video::EVT_TANGENTS:
			weldBuffer<video::S3DVertexTangents>(clone, src, tolerance, remap);
			break;
		default:
			os::Printer::log("Cannot create welded mesh, vertex type unsupported", ELL_ERROR);
			break;
		}
	}
	return clone;
}

s32 CMeshManipulator::getPolyCount(IMesh* mesh) const
{
	if (!mesh)
		return 0;
	s32 count = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		count += (s32)(mesh->getMeshBuffer(b)->getIndexCount() / 3);
	return count;
}

s32 CMeshManipulator::getPolyCount(IAnimatedMesh* mesh) const
{
	if (!mesh || mesh->getFrameCount() == 0)
		return 0;
	return getPolyCount(mesh->getMesh(0, 255, -1, -1));
}

IAnimatedMesh* CMeshManipulator::createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) const
{
	SAnimatedMesh* animated = new (EMH_DEFAULT) SAnimatedMesh();
	animated->Type = type;
	animated->addMesh(mesh);
	animated->recalculateBoundingBox();
	return animated;
}

} // namespace scene
} // namespace ruv
