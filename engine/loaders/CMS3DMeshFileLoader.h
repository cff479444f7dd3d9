#ifndef RUV_LOADERS_CMS3DMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CMS3DMESHFILELOADER_H_INCLUDED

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

//! The reader of MS3D models. It recognises its file names; it reads no mesh yet.
class CMS3DMeshFileLoader : public IMeshLoader
{
public:
	explicit CMS3DMeshFileLoader(video::IVideoDriver* driver) {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (std::strstr(filename, ".ms3d"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }
};

} // namespace scene
} // namespace ruv

#endif
