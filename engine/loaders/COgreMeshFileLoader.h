#ifndef RUV_LOADERS_COGREMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_COGREMESHFILELOADER_H_INCLUDED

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

//! The reader of Ogre meshes. It recognises its file names; it reads no mesh yet.
class COgreMeshFileLoader : public IMeshLoader
{
public:
	COgreMeshFileLoader(io::IFileSystem* fs, video::IVideoDriver* driver) {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (std::strstr(filename, ".mesh"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }
};

} // namespace scene
} // namespace ruv

#endif
