#ifndef RUV_LOADERS_IANIMATED_MESH_MD3_H_INCLUDED
#define RUV_LOADERS_IANIMATED_MESH_MD3_H_INCLUDED

#include "engine/core/quaternion.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/mesh/IAnimatedMesh.h"

namespace ruv
{
namespace scene
{

//! The 108-byte model header, field for field as in the file.
struct SMD3ModelHeader
{
	c8 headerID[4];
	s32 Version;
	c8 fileName[64];
	s32 pad;
	s32 numFrames;
	s32 numTags;
	s32 numMeshes;
	s32 numMaxSkins;
	s32 frameStart;
	s32 tagStart;
	s32 surfaceStart;
	s32 fileSize;
};

//! The 108-byte surface header; its offsets count from the surface's start.
struct SMD3SurfaceHeader
{
	c8 meshID[4];
	c8 meshName[64];
	s32 flags;
	s32 numFrames;
	s32 numShader;
	s32 numVertices;
	s32 numTriangles;
	s32 offset_triangles;
	s32 offset_shaders;
	s32 offset_st;
	s32 vertexStart;
	s32 offset_end;
};

//! A vertex as stored: position in 1/64 units, normal as two packed angles.
struct SMD3Vertex
{
	s16 position[3];
	u8 normal[2];
};
static_assert(sizeof(SMD3Vertex) == 8, "an MD3 vertex record is 8 bytes");

struct SMD3TexCoord
{
	f32 u;
	f32 v;
};

//! A named point with an orientation, for attaching other models.
struct SMD3QuaterionTag
{
	SMD3QuaterionTag() {}
	explicit SMD3QuaterionTag(const core::stringc& name) : Name(name) {}

	core::stringc Name;
	core::vector3df Position;
	core::quaternion Rotation;
};

class SMD3QuaterionTagList : public virtual IReferenceCounted
{
public:
	//! The first entry of exactly this name, or null.
	SMD3QuaterionTag* get(const core::stringc& name)
	{
		for (u32 i = 0; i < Entries.size(); ++i)
			if (Entries[i].Name == name)
				return &Entries[i];
		return nullptr;
	}

	core::array<SMD3QuaterionTag> Entries;
};

//! One surface as read from the file.
struct SMD3MeshBuffer : public IReferenceCounted
{
	SMD3SurfaceHeader Header{};
	core::array<core::stringc> ShaderNames;
	//! Three per triangle; triangles naming a vertex the surface lacks are left out.
	core::array<s32> Indices;
	//! Key frame major: all vertices of key frame 0 first.
	core::array<SMD3Vertex> Vertices;
	core::array<SMD3TexCoord> TexCoords;
};

//! The model as read from the file.
struct SMD3Mesh : public IReferenceCounted
{
	~SMD3Mesh() override
	{
		for (u32 i = 0; i < Surfaces.size(); ++i)
			Surfaces[i]->drop();
	}

	SMD3ModelHeader Header{};
	//! The name of the file it was read from.
	core::stringc Name;
	core::array<SMD3MeshBuffer*> Surfaces;
	//! Key frames x tags, key frame major.
	SMD3QuaterionTagList Tags;
};

//! A key-frame model of surfaces and tags, interpolated on request.
class IAnimatedMeshMD3 : public IAnimatedMesh
{
public:
	//! shift: bits of a frame number below the key frame; loopMode 0 clamps to the loop, else wraps.
	virtual void setInterpolationShift(u32 shift, u32 loopMode) = 0;
	virtual SMD3QuaterionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) = 0;
	virtual SMD3Mesh* getOriginalMesh() = 0;
};

} // namespace scene
} // namespace ruv

#endif
