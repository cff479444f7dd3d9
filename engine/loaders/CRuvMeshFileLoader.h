#ifndef RUV_LOADERS_CRUVMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CRUVMESHFILELOADER_H_INCLUDED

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

//! The reader of the XML static mesh format. It recognises its file names; it reads no mesh yet.
class CRuvMeshFileLoader : public IMeshLoader
{
public:
	CRuvMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (std::strstr(filename, ".xml") || std::strstr(filename, ".ruvmesh"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }
};

} // namespace scene
} // namespace ruv

#endif
