#ifndef RUV_LOADERS_CRUVMESHWRITER_H_INCLUDED
#define RUV_LOADERS_CRUVMESHWRITER_H_INCLUDED

#include "engine/core/aabbox3d.h"
#include "engine/core/ruvString.h"
#include "engine/core/vector2d.h"
#include "engine/scene/IMeshWriter.h"

namespace ruv
{
namespace io
{
class IFileSystem;
class IXMLWriter;
} // namespace io
namespace video
{
class IVideoDriver;
class SMaterial;
} // namespace video

namespace scene
{

class IMeshBuffer;

//! Writes a static mesh in the engine's XML static mesh format.
class CRuvMeshWriter : public IMeshWriter
{
public:
	CRuvMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fs);
	~CRuvMeshWriter() override;

	EMESH_WRITER_TYPE getType() const override;
	//! False for a null file or mesh, when no XML writer can be had or when any write came back short.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

	void writeMeshBuffer(const IMeshBuffer* buffer);
	void writeBoundingBox(const core::aabbox3df& box);
	void writeMaterial(const video::SMaterial& material);

	static core::stringw getVectorAsStringLine(const core::vector3df& v);
	static core::stringw getVectorAsStringLine(const core::vector2df& v);

private:
	io::IFileSystem* FileSystem;
	video::IVideoDriver* VideoDriver;
	io::IXMLWriter* Writer;
};

} // namespace scene
} // namespace ruv

#endif
