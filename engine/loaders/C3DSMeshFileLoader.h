#ifndef RUV_LOADERS_C3DSMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_C3DSMESHFILELOADER_H_INCLUDED

#include "engine/scene/IMeshLoader.h"

#include <cstring>

namespace ruv
{
namespace io
{
class IAttributes;
class IFileSystem;
} // namespace io
namespace video
{
class IVideoDriver;
} // namespace video

namespace scene
{

class ISceneManager;

//! The reader of 3DS meshes. It recognises its file names; it reads no mesh yet.
class C3DSMeshFileLoader : public IMeshLoader
{
public:
	C3DSMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (std::strstr(filename, ".3ds") || std::strstr(filename, ".3DS"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }
};

} // namespace scene
} // namespace ruv

#endif
