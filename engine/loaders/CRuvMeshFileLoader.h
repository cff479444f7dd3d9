#ifndef RUV_LOADERS_CRUVMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CRUVMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/xml/IRuvXMLReader.h"

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io

namespace scene
{

class ISceneManager;

//! Reads the engine's XML static mesh format: one mesh of typed vertex buffers with
//! their materials as attribute sets.
class CRuvMeshFileLoader : public IMeshLoader
{
public:
	typedef io::IRuvXMLReader<wchar_t, IReferenceCounted> XMLReader;

	CRuvMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);

	//! True for names containing ".xml" or ".ruvmesh" anywhere.
	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	IAnimatedMesh* readMesh(XMLReader* reader);
	IMeshBuffer* readMeshBuffer(XMLReader* reader);
	void readMeshBuffer(XMLReader* reader, s32 vertexCount, SMeshBuffer* buffer);
	void readMeshBuffer(XMLReader* reader, s32 vertexCount, SMeshBufferLightMap* buffer);
	void readMeshBuffer(XMLReader* reader, s32 vertexCount, SMeshBufferTangents* buffer);
	void readIndices(XMLReader* reader, s32 indexCount, core::array<u16>& indices);
	void skipSection(XMLReader* reader, bool reportSkipping);
	void readFloatsInsideElement(XMLReader* reader, f32* values, u32 count);

	//! The scanning steps over one narrow text that ends at end.
	static f32 readFloat(const c8** cursor, const c8* end);
	static void findNextNoneWhiteSpace(const c8** cursor, const c8* end);
	static void skipCurrentNoneWhiteSpace(const c8** cursor, const c8* end);

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace ruv

#endif
