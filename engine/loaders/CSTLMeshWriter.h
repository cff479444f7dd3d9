#ifndef RUV_LOADERS_CSTLMESHWRITER_H_INCLUDED
#define RUV_LOADERS_CSTLMESHWRITER_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/core/vector3d.h"
#include "engine/scene/IMeshWriter.h"

namespace ruv
{
namespace scene
{

class ISceneManager;

//! Writes the triangles of a mesh as an STL solid, text or (flag 2) binary.
class CSTLMeshWriter : public IMeshWriter
{
public:
	explicit CSTLMeshWriter(ISceneManager* smgr);
	~CSTLMeshWriter() override;

	EMESH_WRITER_TYPE getType() const override;
	//! False for a null file or mesh and when any write came back short.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

	bool writeMeshBinary(io::IWriteFile* file, IMesh* mesh, s32 flags);
	bool writeMeshASCII(io::IWriteFile* file, IMesh* mesh, s32 flags);
	bool writeFace(io::IWriteFile* file, const core::vector3df& p0, const core::vector3df& p1,
		const core::vector3df& p2);
	static void getVectorAsStringLine(const core::vector3df& v, core::stringc& s);

private:
	core::stringc getSolidName(IMesh* mesh) const;

	ISceneManager* SceneManager;
};

} // namespace scene
} // namespace ruv

#endif
