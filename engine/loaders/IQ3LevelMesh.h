#ifndef RUV_LOADERS_IQ3LEVELMESH_H_INCLUDED
#define RUV_LOADERS_IQ3LEVELMESH_H_INCLUDED

#include "engine/loaders/IQ3Shader.h"
#include "engine/mesh/IAnimatedMesh.h"

namespace ruv
{
namespace scene
{

//! A level read from a ".bsp" file: three meshes fetched by frame number (0 the
//! lightmapped faces, 1 the faces with shaders, 2 empty), its shaders and entities.
class IQ3LevelMesh : public IAnimatedMesh
{
public:
	//! Drops mesh 0, 1 or 2; nothing for one already released or another number.
	virtual void releaseMesh(s32 index) = 0;
	//! With isFileName, the name is a script file to read; else a shader's name.
	virtual const quake3::SShader* getShader(const c8* name, bool isFileName = true) = 0;
	//! The shader of the index's low 16 bits, or null.
	virtual const quake3::SShader* getShader(u32 index) const = 0;
	//! The entities, sorted by class name.
	virtual core::array<quake3::SShader>& getEntityList() = 0;
};

} // namespace scene
} // namespace ruv

#endif
