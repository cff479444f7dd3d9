#ifndef RUV_LOADERS_CB3DMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CB3DMESHFILELOADER_H_INCLUDED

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

//! The reader of B3D models. It recognises its file names; it reads no mesh yet.
class CB3DMeshFileLoader : public IMeshLoader
{
public:
	explicit CB3DMeshFileLoader(ISceneManager* smgr) {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (std::strstr(filename, ".b3d"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }
};

} // namespace scene
} // namespace ruv

#endif
