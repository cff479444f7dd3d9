#ifndef RUV_LOADERS_CXMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CXMESHFILELOADER_H_INCLUDED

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

//! The reader of X meshes. It recognises its file names; it reads no mesh yet.
class CXMeshFileLoader : public IMeshLoader
{
public:
	CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (endsWith(filename, ".x"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }

	static bool endsWith(const c8* name, const c8* tail)
	{
		const size_t n = std::strlen(name), t = std::strlen(tail);
		return n >= t && !std::strcmp(name + n - t, tail);
	}
};

} // namespace scene
} // namespace ruv

#endif
