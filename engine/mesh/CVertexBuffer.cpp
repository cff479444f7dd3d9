#include "engine/mesh/CVertexBuffer.h"

namespace ruv
{
namespace scene
{

namespace
{

void copyExtra(video::S3DVertex&, const video::S3DVertex&, video::E_VERTEX_TYPE) {}

void copyExtra(video::S3DVertex2TCoords& v, const video::S3DVertex& base, video::E_VERTEX_TYPE from)
{
	v.TCoords2 = from == video::EVT_2TCOORDS ? static_cast<const video::S3DVertex2TCoords&>(base).TCoords2
	                                         : core::vector2d<f32>(0.f, 0.f);
}

void copyExtra(video::S3DVertexTangents& v, const video::S3DVertex& base, video::E_VERTEX_TYPE from)
{
	if (from == video::EVT_TANGENTS)
	{
		const video::S3DVertexTangents& t = static_cast<const video::S3DVertexTangents&>(base);
		v.Tangent = t.Tangent;
		v.Binormal = t.Binormal;
	}
	else
	{
		v.Tangent.set(0.f, 0.f, 0.f);
		v.Binormal.set(0.f, 0.f, 0.f);
	}
}

// the fields of the old vertex that the new type also has; the rest stay zero
template <class T>
void convertInto(core::array<T>& out, const CVertexBuffer::IVertexList& in)
{
	const u32 n = in.size();
	const video::E_VERTEX_TYPE from = in.getType();
	out.reallocate(n);
	for (u32 i = 0; i < n; ++i)
	{
		T v;
		const video::S3DVertex& base = in[i];
		v.Pos = base.Pos;
		v.Normal = base.Normal;
		v.Color = base.Color;
		v.TCoords = base.TCoords;
		copyExtra(v, base, from);
		out.push_back(v);
	}
}

template <class T>
CVertexBuffer::IVertexList* makeList(const CVertexBuffer::IVertexList* old)
{
	CVertexBuffer::CSpecificVertexList<T>* list = new CVertexBuffer::CSpecificVertexList<T>;
	if (old)
		convertInto(list->Vertices, *old);
	return list;
}

} // namespace

void CVertexBuffer::setType(video::E_VERTEX_TYPE vertexType)
{
	IVertexList* list = nullptr;
	switch (vertexType)
	{
	case video::EVT_STANDARD:
		list = makeList<video::S3DVertex>(Vertices);
		break;
	case video::EVT_2TCOORDS:
		list = makeList<video::S3DVertex2TCoords>(Vertices);
		break;
	case video::EVT_TANGENTS:
		list = makeList<video::S3DVertexTangents>(Vertices);
		break;
	default:
		// an unknown type keeps the list; a new buffer still needs one to answer with
		if (Vertices)
			return;
		list = makeList<video::S3DVertex>(nullptr);
		break;
	}
	delete Vertices;
	Vertices = list;
}

} // namespace scene
} // namespace ruv
