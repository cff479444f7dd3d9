#include "engine/loaders/CSTLMeshWriter.h"

#include "engine/core/ruvByteReader.h"
#include "engine/io/IWriteFile.h"
#include "engine/loaders/MeshWriterTriangles.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{

bool put(io::IWriteFile* file, const void* data, u32 size)
{
	return size == 0 || file->write(data, size) == (s32)size;
}

bool put(io::IWriteFile* file, const c8* text)
{
	return put(file, text, (u32)std::strlen(text));
}

//! The unit normal of (p2 - p0) x (p1 - p0); a degenerate triangle gets (0, 0, 0).
core::vector3df faceNormal(const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2)
{
	const core::vector3df a = p1 - p0;
	const core::vector3df b = p2 - p0;
	core::vector3df n(a.Z * b.Y - a.Y * b.Z, a.X * b.Z - a.Z * b.X, a.Y * b.X - a.X * b.Y);
	const f32 lengthSq = n.X * n.X + n.Y * n.Y + n.Z * n.Z;
	if (lengthSq != 0.f)
		n /= std::sqrt(lengthSq);
	return n;
}

//! Calls visit(p0, p1, p2) for every whole, in-range triangle of every buffer; false stops.
template <class F>
bool forEachTriangle(IMesh* mesh, F visit, bool perBufferEnd, io::IWriteFile* file)
{
	core::array<u32> indices;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		if (!buffer)
			continue;
		collectWritableTriangles(buffer, indices);
		for (u32 i = 0; i < indices.size(); i += 3)
			if (!visit(*buffer->getPosition(indices[i]), *buffer->getPosition(indices[i + 1]),
				    *buffer->getPosition(indices[i + 2])))
				return false;
		if (perBufferEnd && !put(file, "\n"))
			return false;
	}
	return true;
}

} // namespace

CSTLMeshWriter::CSTLMeshWriter(ISceneManager* smgr) : SceneManager(smgr)
{
	if (SceneManager)
		SceneManager->grab();
}

CSTLMeshWriter::~CSTLMeshWriter()
{
	if (SceneManager)
		SceneManager->drop();
}

EMESH_WRITER_TYPE CSTLMeshWriter::getType() const
{
	return EMWT_STL;
}

core::stringc CSTLMeshWriter::getSolidName(IMesh* mesh) const
{
	IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
	const c8* name = cache ? cache->getMeshFilename(mesh) : nullptr;
	return core::stringc(name ? name : "");
}

bool CSTLMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags)
{
	// a null mesh has nothing to write and must not be reached into
	if (!file || !mesh)
		return false;
	os::Printer::log("Writing mesh", file->getFileName());
	if (flags & 2)
		return writeMeshBinary(file, mesh, flags);
	return writeMeshASCII(file, mesh, flags);
}

bool CSTLMeshWriter::writeMeshBinary(io::IWriteFile* file, IMesh* mesh, s32 flags)
{
	(void)flags;
	const core::stringc name = getSolidName(mesh);
	u8 header[84] = {};
	std::memcpy(header, "binary ", 7);
	std::memcpy(header + 7, name.c_str(), core::min_<u32>(name.size(), 73));

	// the count is the number of records that follow: null buffers and triangles
	// naming missing vertices add none
	u32 count = 0;
	core::array<u32> indices;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		collectWritableTriangles(mesh->getMeshBuffer(b), indices);
		count += indices.size() / 3;
	}
	core::putLE32(header + 80, count);
	if (!put(file, header, sizeof(header)))
		return false;

	return forEachTriangle(
		mesh,
		[file](const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2) {
			const core::vector3df n = faceNormal(p0, p1, p2);
			const f32 values[12] = {n.X, n.Y, n.Z, p0.X, p0.Y, p0.Z, p1.X, p1.Y, p1.Z, p2.X, p2.Y, p2.Z};
			u8 record[50] = {};
			for (u32 i = 0; i < 12; ++i)
			{
				u32 bits;
				std::memcpy(&bits, &values[i], 4);
				core::putLE32(record + 4 * i, bits);
			}
			return put(file, record, sizeof(record));
		},
		false, file);
}

bool CSTLMeshWriter::writeMeshASCII(io::IWriteFile* file, IMesh* mesh, s32 flags)
{
	(void)flags;
	const core::stringc name = getSolidName(mesh);
	if (!put(file, "solid ") || !put(file, name.c_str()) || !put(file, "\n\n"))
		return false;
	const bool ok = forEachTriangle(
		mesh,
		[this, file](const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2) {
			return writeFace(file, p0, p1, p2);
		},
		true, file);
	return ok && put(file, "endsolid ") && put(file, name.c_str());
}

bool CSTLMeshWriter::writeFace(io::IWriteFile* file, const core::vector3df& p0, const core::vector3df& p1,
	const core::vector3df& p2)
{
	core::stringc line;
	getVectorAsStringLine(faceNormal(p0, p1, p2), line);
	bool ok = put(file, "facet normal ") && put(file, line.c_str()) && put(file, "  outer loop\n");
	const core::vector3df* corners[3] = {&p0, &p1, &p2};
	for (const core::vector3df* c : corners)
	{
		getVectorAsStringLine(*c, line);
		ok = ok && put(file, "    vertex ") && put(file, line.c_str());
	}
	return ok && put(file, "  endloop\n") && put(file, "endfacet\n");
}

void CSTLMeshWriter::getVectorAsStringLine(const core::vector3df& v, core::stringc& s)
{
	c8 text[255 * 3 + 4];
	std::snprintf(text, sizeof(text), "%0.6f %0.6f %0.6f\n", v.X, v.Y, v.Z);
	s = text;
}

} // namespace scene
} // namespace ruv
