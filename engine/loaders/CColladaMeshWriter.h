#ifndef RUV_LOADERS_CCOLLADAMESHWRITER_H_INCLUDED
#define RUV_LOADERS_CCOLLADAMESHWRITER_H_INCLUDED

#include "engine/scene/IMeshWriter.h"
#include "engine/video/S3DVertex.h"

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
} // namespace video

namespace scene
{

//! Writes a mesh as a COLLADA 1.4.1 document: a material and an effect per
//! buffer and one geometry whose shared sources hold the vertices of every
//! buffer of the standard, two-coordinate or tangent vertex types.
class CColladaMeshWriter : public IMeshWriter
{
public:
	//! Grabs both.
	CColladaMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem);
	~CColladaMeshWriter() override;

	EMESH_WRITER_TYPE getType() const override { return EMWT_COLLADA; }
	//! False for a null file or mesh, when no XML writer can be made, or when the
	//! file did not take the whole document.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

	bool hasSecondTextureCoordinates(video::E_VERTEX_TYPE type) const { return type == video::EVT_2TCOORDS; }

private:
	void writeDocument(IMesh* mesh);
	void writeColor(const wchar_t* element, const c8* text);

	io::IFileSystem* FileSystem;
	video::IVideoDriver* VideoDriver;
	io::IXMLWriter* Writer;
};

} // namespace scene
} // namespace ruv

#endif
