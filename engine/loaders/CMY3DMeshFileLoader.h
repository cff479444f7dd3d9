#ifndef RUV_LOADERS_CMY3DMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CMY3DMESHFILELOADER_H_INCLUDED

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

//! The reader of MY3D meshes. It recognises its file names; it reads no mesh yet.
class CMY3DMeshFileLoader : public IMeshLoader
{
public:
	CMY3DMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (std::strstr(filename, ".my3d"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }
};

} // namespace scene
} // namespace ruv

#endif
