#ifndef RUV_LOADERS_COCTLOADER_H_INCLUDED
#define RUV_LOADERS_COCTLOADER_H_INCLUDED

#include "engine/scene/IMeshLoader.h"

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io

namespace scene
{

class ISceneManager;
class ISceneNode;

//! The reader of OCT levels: lightmapped polygon faces into one buffer per pair of
//! texture and lightmap, and the level's point lights on request.
class COCTLoader : public IMeshLoader
{
public:
	COCTLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~COCTLoader() override;

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! Adds a light scene node under parent for each light of the file.
	void OCTLoadLights(io::IReadFile* file, ISceneNode* parent, f32 radius, f32 intensityFactor, bool rewind);

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace ruv

#endif
